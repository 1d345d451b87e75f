// The screenshot key: the picture being shown, at the window's 4:3 (or the
// raw 640x350 picture), as a PNG named by date and time in the pictures
// directory; and the surface as the window shows it.
#include <png.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <ctime>

#include "platform/host/settings.h"
#include "platform/window/screenshot_path.h"
#include "platform/window/window_convert.h"
#include "platform/window/window_impl.h"

namespace plat {

void SurfaceToArgb(const Surface& surface, std::uint32_t* out, int pitch) {
  std::uint32_t colour[16];
  for (int i = 0; i < 16; ++i) colour[i] = 0xFF000000u | EgaToRgb(surface.palette[i] & 63);
  for (int y = 0; y < kScreenHeight; ++y) {
    const std::uint8_t* src = surface.pixels[y];
    std::uint32_t* dst = out + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = 0; x < kScreenWidth; ++x) dst[x] = colour[src[x] & 15];
  }
}

bool WriteScreenshot(int fd, const std::string& path, const std::vector<unsigned char>& rgb) {
  const char* name = path.c_str();
  const int height = static_cast<int>(rgb.size() / (static_cast<std::size_t>(kScreenWidth) * 3));
  std::FILE* f = fdopen(fd, "wb");
  if (f == nullptr) {
    close(fd);
    std::remove(name);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    std::remove(name);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, kScreenWidth, static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, rgb.data() + static_cast<std::size_t>(y) * kScreenWidth * 3);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // The last bytes reach the file inside the close: a failure there leaves a
  // cut PNG, which goes like any other.
  if (std::fclose(f) != 0) {
    std::remove(name);
    return false;
  }
  return true;
}

// The picture being shown, named by date and time: 640x480 as the window
// shows it at 4:3 (each row of the screen one or two rows, as the window
// scales it), or the 640x350 picture itself with square pixels or when the
// settings ask for the raw picture.
void Window::Screenshot() {
  const bool graphics = screen.graphicsOn;
  if (!graphics) text::Render(textPixels);
  const std::uint8_t (*pixels)[kScreenWidth] = graphics ? screen.pixels : textPixels;
  const std::uint8_t* palette = graphics ? screen.palette : kEgaDefaultPalette;
  const int height = Config().screenshot == "raw" ? kScreenHeight : LogicalHeight();
  std::vector<png_byte> rgb(static_cast<std::size_t>(kScreenWidth) * static_cast<std::size_t>(height) * 3);
  std::size_t i = 0;
  for (int row = 0; row < height; ++row) {
    const int y = row * kScreenHeight / height;
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::uint32_t c = EgaToRgb(palette[pixels[y][x] & 15] & 63);
      rgb[i++] = static_cast<png_byte>(c >> 16);
      rgb[i++] = static_cast<png_byte>(c >> 8);
      rgb[i++] = static_cast<png_byte>(c);
    }
  }
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  std::string path;
  const int fd = NewScreenshotFile(tm, path);
  const bool written = fd >= 0 && WriteScreenshot(fd, path, rgb);
  SDL_SetWindowTitle(window, written ? "Deskward Plus 1.6" : kScreenshotFailedTitle);
}

}  // namespace plat
