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
#include <thread>
#include <unordered_set>

#include "platform/host/files.h"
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

// One file of the directory or of the state (or both), joined by name.
struct Item {
  std::string file;
  bool inState = false;
  Entry e;
  bool inDir = false;
  bool skip = false;      // unreadable this time: left as it was
  bool consumed = false;  // taken by an item of the data files this run
  plat::FileStamp stamp;  // in the directory now
  std::uint64_t dirHash = 0;
};

class Run {
 public:
  Run(Kind& kind, Report& report) : kind_(kind), rep_(report) {}

  void Go(const std::string& dirIn) {
    dir_ = plat::AbsolutePath(dirIn);
    if (dir_.empty() || !plat::IsDirectory(dir_)) return Fail(dirIn + " is not a directory this user can change");
    // The directory is listed (the host's work) while the state and the data
    // files are read (ours).
    std::vector<plat::ItemFile> files;
    std::string listError;
    bool listed = false;
    std::thread lister([&] { listed = plat::ListItemFiles(dir_, kind_.Suffix(), files, listError); });
    // The state straight into the table of items (no second copy of it).
    std::string stateDir, error;
    bool sorted = true;
    const bool stateRead = ReadState(
        kind_.StateFile(), stateDir,
        [&](std::string&& name, Entry&& e) {
          if (!items_.empty() && !(items_.back().file < name)) sorted = false;
          Item it;
          it.file = std::move(name);
          it.e = std::move(e);
          it.inState = true;
          items_.push_back(std::move(it));
        },
        error);
    if (!sorted) {
      std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.file < b.file; });
      items_.erase(std::unique(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.file == b.file; }),
                   items_.end());
    }
    local_.reserve(items_.size() + items_.size() / 4 + 16);
    // Data files not read whole would look like items deleted here.
    const std::size_t known = rep_.problems.size();
    if (stateRead) kind_.ScanLocal(local_, rep_.problems);
    const bool scanned = rep_.problems.size() == known;
    lister.join();
    if (!stateRead) return Fail(error + "; delete it to start over");
    if (!stateDir.empty() && stateDir != dir_)
      return Fail(std::string(kind_.StateFile()) + " holds the sync with " + stateDir + ", not " + dir_ +
                  "; delete it to start over");
    if (!scanned) return Fail("nothing was synced");
    if (!listed) return Fail(listError);
    if (stateDir.empty()) dirty_ = true;
    // A directory that lost every file the last sync left (not mounted,
    // emptied by mistake) is not taken as every item deleted.
    std::size_t held = 0;
    for (const Item& it : items_)
      if (it.e.place != kNotHeld) ++held;
    if (held > 0 && files.empty())
      return Fail(dir_ + " holds none of the " + std::to_string(held) +
                  " items of the last sync; nothing was changed (to delete them all here too, delete " +
                  kind_.StateFile() + " and the items by hand)");
    Join(files);
    for (std::size_t i = 0; i < items_.size(); ++i) {
      Item& it = items_[i];
      if (it.inState && it.e.place != kNotHeld) Own(it.e.place, static_cast<int>(i));
      if (!it.inDir) continue;
      if (it.inState && it.stamp == it.e.stamp) {
        it.dirHash = it.e.dirHash;
      } else if (const std::string* t = Text(it)) {
        it.dirHash = HashOf(*t);
      } else {
        it.skip = true;  // unreadable: neither deleted nor taken as deleted
      }
    }
    Known();
    NewLocal();
    NewInDirectory();
    if (wrote_) plat::FlushItemDir(dir_);
    if (dirty_) Save(dir_);
  }

 private:
  static std::string UidOf(const Item& it) { return it.e.uid.empty() ? UidOfName(it.file) : it.e.uid; }

  void Fail(const std::string& why) {
    rep_.problems.push_back(why);
    rep_.failed = true;
  }

  // The listing (in byte order) beside the state's items (in byte order):
  // files the state knows are marked in place, the others added in order.
  void Join(std::vector<plat::ItemFile>& files) {
    std::vector<Item> extra;
    std::size_t a = 0;
    for (plat::ItemFile& f : files) {
      while (a < items_.size() && items_[a].file < f.name) ++a;
      if (a < items_.size() && items_[a].file == f.name) {
        items_[a].inDir = true;
        items_[a].stamp = f.stamp;
        continue;
      }
      Item it;
      it.file = std::move(f.name);
      it.stamp = f.stamp;
      it.inDir = true;
      extra.push_back(std::move(it));
    }
    files = {};
    if (extra.empty()) return;
    const std::size_t middle = items_.size();
    items_.reserve(middle + extra.size());
    for (Item& it : extra) items_.push_back(std::move(it));
    extra = {};
    std::inplace_merge(items_.begin(), items_.begin() + static_cast<long>(middle), items_.end(),
                       [](const Item& x, const Item& y) { return x.file < y.file; });
  }

  void Save(const std::string& dir) {
    State out;
    out.dir = dir;
    std::vector<Item*> all;
    for (Item& it : items_)
      if (it.inState) all.push_back(&it);
    for (Item& it : added_)
      if (it.inState) all.push_back(&it);
    std::sort(all.begin(), all.end(), [](const Item* x, const Item* y) { return x->file < y->file; });
    out.entries.reserve(all.size());
    for (Item* it : all) out.entries.emplace_back(std::move(it->file), std::move(it->e));
    // The run is over: what it held goes before the state's text is made.
    all = {};
    items_ = {};
    added_ = {};
    local_ = {};
    texts_ = {};
    // The data files' changes are on the disk before the state says so.
    save_.Finish();
    const std::string e = SaveState(kind_.StateFile(), out);
    if (!e.empty()) rep_.problems.push_back(e);
  }

  // Items are numbered across items_ and then added_.
  Item& At(int i) {
    const std::size_t n = static_cast<std::size_t>(i);
    return n < items_.size() ? items_[n] : added_[n - items_.size()];
  }
  int NewItem(const std::string& file) {
    Item it;
    it.file = file;
    added_.push_back(std::move(it));
    addedNames_.insert(file);
    return static_cast<int>(items_.size() + added_.size() - 1);
  }
  // True when a file of that name is in the directory or the state.
  bool Known(const std::string& name) const {
    const auto at = std::lower_bound(items_.begin(), items_.end(), name,
                                     [](const Item& it, const std::string& n) { return it.file < n; });
    return (at != items_.end() && at->file == name) || addedNames_.count(name) != 0;
  }

  // The file's text, read when first needed.
  const std::string* Text(Item& it) {
    const auto found = texts_.find(it.file);
    if (found != texts_.end()) return &found->second;
    std::string t;
    if (!plat::ReadItemFile(dir_, it.file, t, kMaxItemBytes)) {
      rep_.problems.push_back("cannot read " + dir_ + "/" + it.file);
      return nullptr;
    }
    return &texts_.emplace(it.file, std::move(t)).first->second;
  }

  void Own(const std::string& place, int owner) {
    const auto lo = local_.find(place);
    if (lo != local_.end()) {
      lo->second.owner = owner;
    } else {
      absentOwned_[place] = owner;
    }
  }
  void Disown(const std::string& place) {
    const auto lo = local_.find(place);
    if (lo != local_.end()) lo->second.owner = -1;
    absentOwned_.erase(place);
  }
  bool Taken(const std::string& place) const { return local_.count(place) != 0 || absentOwned_.count(place) != 0; }
  std::uint64_t LocalHash(const std::string& place) const {
    const auto lo = local_.find(place);
    return lo != local_.end() ? lo->second.hash : 0;
  }

  // Writes a file of the directory and notes its facts.
  bool WriteFile(Item& it, const std::string& text) {
    plat::FileStamp stamp;
    const std::string error = plat::WriteItemFile(dir_, it.file, text, stamp);
    if (!error.empty()) {
      rep_.problems.push_back(error);
      return false;
    }
    wrote_ = dirty_ = true;
    it.inDir = true;
    it.stamp = it.e.stamp = stamp;
    it.dirHash = it.e.dirHash = HashOf(text);
    texts_[it.file] = text;
    return true;
  }

  void Drop(Item& it) {
    if (it.e.place != kNotHeld) Disown(it.e.place);
    it.inState = false;
    it.e = Entry{};
    dirty_ = true;
  }

  void Bind(Item& it, int index, const std::string& place) {
    it.e.place = place;
    const std::uint64_t h = kind_.HashNow(place);
    it.e.localHash = h;
    if (h != 0) {
      local_[place] = LocalItem{h, index};
      absentOwned_.erase(place);
    } else {
      Own(place, index);
    }
  }

  // The item of the file goes into the data files (or stays in the directory).
  void FromDirectory(int index) {
    Item& it = At(index);
    const std::string* t = Text(it);
    if (t == nullptr) return;
    const std::string text = *t;
    std::string reason;
    const std::string current = it.e.place;
    const std::string place =
        kind_.PlaceFor(text, current, [&](const std::string& p) { return p != current && Taken(p); }, reason);
    it.inState = true;
    it.e.dirHash = it.dirHash;
    it.e.stamp = it.stamp;
    dirty_ = true;
    if (place.empty() && current != kNotHeld) {
      // Changed there into what the organizer cannot hold: its copy stays as
      // it was, and the file as it is.
      rep_.notHeld.push_back(it.file + ": now " + reason + "; " + kind_.Label(current) + " stays as it was");
      return;
    }
    if (place != current && current != kNotHeld) {
      kind_.Clear(current);
      local_.erase(current);
      absentOwned_.erase(current);
    }
    if (place.empty()) {
      it.e.place = kNotHeld;
      it.e.localHash = 0;
      rep_.notHeld.push_back(it.file + ": " + reason + "; left in the directory");
      return;
    }
    std::string error;
    if (!kind_.Store(place, text, error)) {
      rep_.problems.push_back(error);
      it.e.place = kNotHeld;
      it.e.localHash = 0;
      it.e.dirHash = 0;  // tried again next time
      return;
    }
    Bind(At(index), index, place);
    ++rep_.fromDir;
    rep_.changes.push_back("from the directory: " + kind_.Label(place));
  }

  // The organizer's version goes to the file; `keepFile` keeps what the
  // organizer does not hold of the file there.
  void ToDirectory(Item& it, bool keepFile) {
    const std::string* existing = keepFile && it.inDir ? Text(it) : nullptr;
    const std::string text = kind_.Render(it.e.place, UidOf(it), existing);
    if (!WriteFile(it, text)) return;
    it.e.localHash = LocalHash(it.e.place);
    ++rep_.toDir;
    rep_.changes.push_back("to the directory: " + kind_.Label(it.e.place));
  }

  // Both sides changed the item (or both made it).
  void Conflict(int index) {
    Item& it = At(index);
    const std::string* t = Text(it);
    if (t == nullptr) return;
    const std::string other = *t;  // the writes below replace the text read
    const std::string label = kind_.Label(it.e.place);
    if (kind_.Merge(it.e.place, other)) {
      local_[it.e.place] = LocalItem{kind_.HashNow(it.e.place), index};
      ToDirectory(At(index), true);
      rep_.conflicts.push_back(label + ": changed on both sides; the other side's text was added to it");
      return;
    }
    const std::string uid = UidOf(it);
    std::string copyUid = uid + "-other";
    std::string copy = FileNameFor(copyUid, kind_.Suffix());
    for (int n = 2; Known(copy); ++n) {
      copyUid = uid + "-other" + std::to_string(n);
      copy = FileNameFor(copyUid, kind_.Suffix());
    }
    const int c = NewItem(copy);  // (may move added_: At() again below)
    if (!WriteFile(At(c), WithUid(other, uid, copyUid))) return;
    At(c).e = Entry{};
    At(c).e.uid = copyUid == UidOfName(copy) ? std::string() : copyUid;
    fresh_.push_back(c);
    ToDirectory(At(index), true);
    rep_.conflicts.push_back(label + ": changed on both sides; the other side's version does not fit beside it and is kept as " + copy);
  }

  void Known() {
    for (std::size_t i = 0; i < items_.size(); ++i) {
      Item& it = items_[i];
      if (!it.inState || it.skip) continue;
      const int index = static_cast<int>(i);
      Entry& e = it.e;
      const std::uint64_t vh = it.inDir ? it.dirHash : 0;
      if (e.place == kNotHeld) {
        if (!it.inDir) {
          Drop(it);
        } else if (vh != e.dirHash) {
          fresh_.push_back(index);
        } else if (!(it.stamp == e.stamp)) {
          e.stamp = it.stamp;
          dirty_ = true;
        }
        continue;
      }
      const std::uint64_t lh = LocalHash(e.place);
      const bool localChanged = lh != e.localHash;
      const bool dirChanged = vh != e.dirHash;
      if (!localChanged && !dirChanged) {
        if (it.inDir && !(it.stamp == e.stamp)) {
          e.stamp = it.stamp;  // the same bytes written again
          dirty_ = true;
        }
        continue;
      }
      const std::string place = e.place;
      if (!dirChanged) {
        if (lh == 0) {
          const std::string label = kind_.Label(place);
          const std::string error = plat::RemoveItemFile(dir_, it.file);
          if (!error.empty()) {
            rep_.problems.push_back(error);
            continue;
          }
          wrote_ = true;
          it.inDir = false;
          Drop(it);
          ++rep_.removedDir;
          rep_.changes.push_back("removed from the directory: " + label);
        } else {
          ToDirectory(it, true);
        }
        continue;
      }
      if (!localChanged || lh == 0) {
        if (!it.inDir) {
          if (lh != 0) {
            const std::string label = kind_.Label(place);
            kind_.Clear(place);
            local_.erase(place);
            ++rep_.removedLocal;
            rep_.changes.push_back("removed from the data files: " + label);
          }
          Drop(it);
        } else {
          FromDirectory(index);  // changed there; also an item deleted here comes back
        }
        continue;
      }
      if (!it.inDir) {
        ToDirectory(it, false);  // deleted there, changed here: it comes back
        continue;
      }
      const std::string* t = Text(it);
      if (t != nullptr && kind_.WouldHash(place, *t) == lh) {  // both made the same change
        e.localHash = lh;
        e.dirHash = vh;
        e.stamp = it.stamp;
        dirty_ = true;
        continue;
      }
      Conflict(index);
    }
  }

  int Find(const std::string& name) {
    const auto at = std::lower_bound(items_.begin(), items_.end(), name,
                                     [](const Item& x, const std::string& n) { return x.file < n; });
    return at != items_.end() && at->file == name ? static_cast<int>(at - items_.begin()) : -1;
  }

  void NewLocal() {
    std::vector<std::string> places;
    for (const auto& kv : local_)
      if (kv.second.owner < 0) places.push_back(kv.first);
    std::sort(places.begin(), places.end());
    for (const std::string& place : places) {
      const std::string uid = kind_.UidFor(place);
      std::string name = FileNameFor(uid, kind_.Suffix());
      int index = Find(name);
      // A file of ours from before the state (the state was deleted) is taken back.
      const bool ours = index >= 0 && !At(index).inState && At(index).inDir && !At(index).consumed && !At(index).skip;
      for (int n = 2; !ours && Known(name); ++n) name = FileNameFor(uid + "-" + std::to_string(n), kind_.Suffix());
      if (!ours) index = NewItem(name);
      Item& it = At(index);
      it.consumed = true;
      it.inState = true;
      it.e.uid = uid == UidOfName(name) ? std::string() : uid;
      it.e.place = place;
      it.e.localHash = LocalHash(place);
      local_[place].owner = index;
      dirty_ = true;
      if (!ours) {
        ToDirectory(At(index), false);
        continue;
      }
      it.e.dirHash = it.dirHash;
      it.e.stamp = it.stamp;
      const std::string* t = Text(it);
      if (t != nullptr && kind_.WouldHash(place, *t) != it.e.localHash) Conflict(index);
    }
  }

  void NewInDirectory() {
    std::vector<int> order;
    for (std::size_t i = 0; i < items_.size(); ++i) {
      const Item& it = items_[i];
      if (it.inDir && !it.inState && !it.consumed && !it.skip) order.push_back(static_cast<int>(i));
    }
    for (const int f : fresh_)
      if (std::find(order.begin(), order.end(), f) == order.end()) order.push_back(f);
    for (const int index : order) {
      Item& it = At(index);
      const std::string* t = Text(it);
      if (t == nullptr) continue;
      if (it.e.uid.empty()) {
        const std::string uid = kind_.UidOf(*t);
        if (uid != UidOfName(it.file)) it.e.uid = uid;
      }
      FromDirectory(index);
    }
  }

  Kind& kind_;
  Report& rep_;
  plat::SaveBatch save_;  // every write of the run one save: one flush of each file
  std::string dir_;
  std::vector<Item> items_;  // in byte order of the names
  std::vector<Item> added_;  // files first written in this run
  std::unordered_set<std::string> addedNames_;
  std::unordered_map<std::string, std::string> texts_;  // of the files read
  LocalItems local_;
  std::unordered_map<std::string, int> absentOwned_;  // places owned but empty in the data files
  std::vector<int> fresh_;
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
