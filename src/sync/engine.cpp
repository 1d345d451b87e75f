// The three-way comparison: for each item, what the last sync left against
// the data files and the directory as they are now.
//   changed on one side            -> written to the other;
//   deleted on one side only       -> deleted on the other;
//   deleted on one, changed on the other -> the change wins, the item comes back;
//   changed on both                -> the organizer's version keeps the other's
//                                     text added to it, or, when that does not
//                                     fit, the other version stays in the
//                                     directory as an item of its own.
#include "sync/engine.h"

#include <algorithm>
#include <set>
#include <unordered_set>

#include "platform/host/itemdir.h"
#include "sync/state.h"

namespace itemsync {

namespace {

constexpr std::size_t kMaxItemBytes = 16u << 20;

// The UID line of an item's text (unfolded values only) given a new value.
std::string WithUid(const std::string& text, const std::string& uid, const std::string& newUid) {
  std::string out = text;
  for (std::size_t at = 0; (at = out.find("UID:", at)) != std::string::npos; at += 4) {
    if (at != 0 && out[at - 1] != '\n') continue;
    const std::size_t end = out.find_first_of("\r\n", at);
    if (out.compare(at + 4, (end == std::string::npos ? out.size() : end) - at - 4, uid) != 0) continue;
    out.replace(at + 4, uid.size(), newUid);
    at += newUid.size();
  }
  return out;
}

class Run {
 public:
  Run(Kind& kind, Report& report) : kind_(kind), rep_(report) {}

  void Go(const std::string& dirIn) {
    dir_ = plat::AbsolutePath(dirIn);
    if (dir_.empty() || !plat::IsDirectory(dir_)) return Fail(dirIn + " is not a directory this user can change");
    std::string error;
    if (!LoadState(kind_.StateFile(), st_, error)) return Fail(error + "; delete it to start over");
    if (!st_.dir.empty() && st_.dir != dir_)
      return Fail(std::string(kind_.StateFile()) + " holds the sync with " + st_.dir + ", not " + dir_ +
                  "; delete it to start over");
    if (st_.dir.empty()) dirty_ = true;
    st_.dir = dir_;
    std::vector<plat::ItemFile> files;
    if (!plat::ListItemFiles(dir_, kind_.Suffix(), files, error)) return Fail(error);
    for (const plat::ItemFile& f : files) listed_[f.name] = f.stamp;
    kind_.ScanLocal(local_, rep_.problems);
    for (const auto& [name, e] : st_.byFile)
      if (e.place != kNotHeld) owner_[e.place] = name;
    for (const plat::ItemFile& f : files) {
      const auto it = st_.byFile.find(f.name);
      if (it != st_.byFile.end() && it->second.stamp == f.stamp) {
        dirHash_[f.name] = it->second.dirHash;
      } else if (const std::string* t = Text(f.name)) {
        dirHash_[f.name] = HashOf(*t);
      } else {
        listed_.erase(f.name);  // unreadable: as if absent, and never deleted
      }
    }
    Known();
    NewLocal();
    NewInDirectory();
    if (wrote_) plat::FlushItemDir(dir_);
    if (dirty_) {
      const std::string e = SaveState(kind_.StateFile(), st_);
      if (!e.empty()) rep_.problems.push_back(e);
    }
  }

 private:
  void Fail(const std::string& why) {
    rep_.problems.push_back(why);
    rep_.failed = true;
  }

  const std::string* Text(const std::string& name) {
    const auto it = texts_.find(name);
    if (it != texts_.end()) return &it->second;
    std::string t;
    if (!plat::ReadItemFile(dir_, name, t, kMaxItemBytes)) {
      rep_.problems.push_back("cannot read " + dir_ + "/" + name);
      return nullptr;
    }
    return &texts_.emplace(name, std::move(t)).first->second;
  }

  bool Taken(const std::string& place) const { return local_.count(place) != 0 || owner_.count(place) != 0; }

  // Writes a file of the directory and notes its facts in the entry.
  bool WriteFile(const std::string& name, const std::string& text, Entry& e) {
    plat::FileStamp stamp;
    const std::string error = plat::WriteItemFile(dir_, name, text, stamp);
    if (!error.empty()) {
      rep_.problems.push_back(error);
      return false;
    }
    wrote_ = dirty_ = true;
    e.dirHash = HashOf(text);
    e.stamp = stamp;
    texts_[name] = text;
    listed_[name] = stamp;
    dirHash_[name] = e.dirHash;
    return true;
  }

  void Drop(const std::string& name, const std::string& place) {
    if (place != kNotHeld) owner_.erase(place);
    st_.byFile.erase(name);
    dirty_ = true;
  }

  void Bind(const std::string& name, Entry& e, const std::string& place) {
    e.place = place;
    e.localHash = local_[place] = kind_.HashNow(place);
    owner_[place] = name;
  }

  // The item of the file goes into the data files (or stays in the directory).
  void FromDirectory(const std::string& name, Entry& e) {
    const std::string* t = Text(name);
    if (t == nullptr) return;
    std::string reason;
    const std::string current = e.place;
    const std::string place =
        kind_.PlaceFor(*t, current, [&](const std::string& p) { return p != current && Taken(p); }, reason);
    if (place != current && current != kNotHeld) {
      kind_.Clear(current);
      local_.erase(current);
      owner_.erase(current);
    }
    e.dirHash = dirHash_[name];
    e.stamp = listed_[name];
    dirty_ = true;
    if (place.empty()) {
      e.place = kNotHeld;
      e.localHash = 0;
      rep_.notHeld.push_back(name + ": " + reason + "; left in the directory");
      return;
    }
    std::string error;
    if (!kind_.Store(place, *t, error)) {
      rep_.problems.push_back(error);
      e.place = kNotHeld;
      e.localHash = 0;
      e.dirHash = 0;  // tried again next time
      return;
    }
    Bind(name, e, place);
    ++rep_.fromDir;
    rep_.changes.push_back("from the directory: " + kind_.Label(place));
  }

  // The organizer's version goes to the file; `existing` keeps what the
  // organizer does not hold.
  void ToDirectory(const std::string& name, Entry& e, bool keepFile) {
    const std::string* existing = keepFile ? Text(name) : nullptr;
    if (!WriteFile(name, kind_.Render(e.place, e.uid, existing), e)) return;
    e.localHash = local_[e.place];
    ++rep_.toDir;
    rep_.changes.push_back("to the directory: " + kind_.Label(e.place));
  }

  // Both sides changed the item (or both made it).
  void Conflict(const std::string& name, Entry& e) {
    const std::string* t = Text(name);
    if (t == nullptr) return;
    const std::string other = *t;  // the writes below replace the cached text
    const std::string label = kind_.Label(e.place);
    if (kind_.Merge(e.place, other)) {
      local_[e.place] = kind_.HashNow(e.place);
      ToDirectory(name, e, true);
      rep_.conflicts.push_back(label + ": changed on both sides; the other side's text was added to it");
      return;
    }
    std::string copyUid = e.uid + "-other";
    std::string copy = FileNameFor(copyUid, kind_.Suffix());
    for (int n = 2; listed_.count(copy) != 0 || st_.byFile.count(copy) != 0; ++n) {
      copyUid = e.uid + "-other" + std::to_string(n);
      copy = FileNameFor(copyUid, kind_.Suffix());
    }
    Entry scratch;
    if (!WriteFile(copy, WithUid(other, e.uid, copyUid), scratch)) return;
    fresh_.push_back(copy);
    ToDirectory(name, e, true);
    rep_.conflicts.push_back(label + ": changed on both sides; the other side's version does not fit beside it and is kept as " + copy);
  }

  void Known() {
    std::vector<std::string> names;
    names.reserve(st_.byFile.size());
    for (const auto& kv : st_.byFile) names.push_back(kv.first);
    for (const std::string& name : names) {
      Entry& e = st_.byFile[name];
      const auto li = listed_.find(name);
      const bool inDir = li != listed_.end();
      const std::uint64_t vh = inDir ? dirHash_[name] : 0;
      if (e.place == kNotHeld) {
        if (!inDir) {
          Drop(name, kNotHeld);
        } else if (vh != e.dirHash) {
          fresh_.push_back(name);
        } else if (!(li->second == e.stamp)) {
          e.stamp = li->second;
          dirty_ = true;
        }
        continue;
      }
      const auto lo = local_.find(e.place);
      const std::uint64_t lh = lo != local_.end() ? lo->second : 0;
      const bool localChanged = lh != e.localHash;
      const bool dirChanged = vh != e.dirHash;
      if (!localChanged && !dirChanged) {
        if (inDir && !(li->second == e.stamp)) {
          e.stamp = li->second;  // the same bytes written again
          dirty_ = true;
        }
        continue;
      }
      const std::string place = e.place;
      if (!dirChanged) {
        if (lh == 0) {
          const std::string label = kind_.Label(place);
          const std::string error = plat::RemoveItemFile(dir_, name);
          if (!error.empty()) {
            rep_.problems.push_back(error);
            continue;
          }
          wrote_ = true;
          listed_.erase(name);
          Drop(name, place);
          ++rep_.removedDir;
          rep_.changes.push_back("removed from the directory: " + label);
        } else {
          ToDirectory(name, e, true);
        }
        continue;
      }
      if (!localChanged || lh == 0) {
        if (!inDir) {
          if (lh != 0) {
            const std::string label = kind_.Label(place);
            kind_.Clear(place);
            local_.erase(place);
            ++rep_.removedLocal;
            rep_.changes.push_back("removed from the data files: " + label);
          }
          Drop(name, place);
        } else {
          FromDirectory(name, e);  // changed there; also an item deleted here comes back
        }
        continue;
      }
      if (!inDir) {
        ToDirectory(name, e, false);  // deleted there, changed here: it comes back
        continue;
      }
      const std::string* t = Text(name);
      if (t != nullptr && kind_.WouldHash(place, *t) == lh) {  // both made the same change
        e.localHash = lh;
        e.dirHash = vh;
        e.stamp = li->second;
        dirty_ = true;
        continue;
      }
      Conflict(name, e);
    }
  }

  void NewLocal() {
    std::vector<std::string> places;
    for (const auto& kv : local_)
      if (owner_.count(kv.first) == 0) places.push_back(kv.first);
    std::sort(places.begin(), places.end());
    for (const std::string& place : places) {
      Entry e;
      e.uid = kind_.UidFor(place);
      e.place = place;
      std::string name = FileNameFor(e.uid, kind_.Suffix());
      for (int n = 2; st_.byFile.count(name) != 0 || consumed_.count(name) != 0; ++n)
        name = FileNameFor(e.uid + "-" + std::to_string(n), kind_.Suffix());
      owner_[place] = name;
      consumed_.insert(name);
      if (listed_.count(name) != 0) {
        // A file of ours from before the state (the state was deleted).
        const std::string* t = Text(name);
        if (t == nullptr) continue;
        e.dirHash = dirHash_[name];
        e.stamp = listed_[name];
        e.localHash = local_[place];
        dirty_ = true;
        Entry& stored = st_.byFile[name] = e;
        if (kind_.WouldHash(place, *t) != e.localHash) Conflict(name, stored);
        continue;
      }
      Entry& stored = st_.byFile[name] = e;
      ToDirectory(name, stored, false);
    }
  }

  void NewInDirectory() {
    std::vector<std::string> names;
    for (const auto& kv : listed_)
      if (st_.byFile.count(kv.first) == 0 && consumed_.count(kv.first) == 0) names.push_back(kv.first);
    std::sort(names.begin(), names.end());
    std::set<std::string> seen(names.begin(), names.end());
    for (const std::string& f : fresh_)
      if (seen.insert(f).second) names.push_back(f);
    for (const std::string& name : names) {
      const std::string* t = Text(name);
      if (t == nullptr) continue;
      Entry& e = st_.byFile[name];
      if (e.uid.empty()) e.uid = kind_.UidOf(*t);
      FromDirectory(name, e);
    }
  }

  Kind& kind_;
  Report& rep_;
  std::string dir_;
  State st_;
  std::unordered_map<std::string, plat::FileStamp> listed_;
  std::unordered_map<std::string, std::uint64_t> dirHash_;
  std::unordered_map<std::string, std::string> texts_;
  std::unordered_map<std::string, std::uint64_t> local_;
  std::unordered_map<std::string, std::string> owner_;
  std::unordered_set<std::string> consumed_;
  std::vector<std::string> fresh_;
  bool wrote_ = false;
  bool dirty_ = false;
};

}  // namespace

std::string FileNameFor(const std::string& uid, const char* suffix) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (const char ch : uid) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '@' || c == '.' ||
        c == '_' || c == '-') {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  if (!out.empty() && out[0] == '.') out.replace(0, 1, "%2E");  // never a hidden file
  return out + suffix;
}

Report SyncKind(Kind& kind, const std::string& dir) {
  Report report;
  Run(kind, report).Go(dir);
  return report;
}

}  // namespace itemsync
