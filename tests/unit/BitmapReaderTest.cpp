/*
 * Tests of ReadBitmap on bytes in memory and of ReadBitmapFile on files on disk, with BMP files
 * built by MakeBmp and turned into bytes by BmpBytes. Every in-memory read goes through
 * GuardedBytes, so a read past the last byte or a write into the input faults and fails the test
 * rather than passing unseen. Refused files are made by changing one field of a good 2 by 2 file
 * and must leave the output untouched; good files are compared pixel for pixel after
 * BottomRowFirst puts the expected rows in the order the reader hands them over. The file tests
 * work in a fresh temporary directory and run the reads that could hang or use much memory in
 * child processes through EXPECT_EXIT.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "BmpWriter.h"
#include "render/Bitmap.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A copy of a file's bytes that ends right where an inaccessible page begins, so that a
// read past the end of the file faults instead of going unnoticed.
class GuardedBytes {
 public:
  explicit GuardedBytes(const Bytes& bytes) : size_(bytes.size()) {
    // The data is rounded up to whole pages so it can end flush against the guard page; for 70
    // bytes and 4096-byte pages dataBytes is 4096, mapped_ is 8192 and data_ starts 4026 bytes
    // into the mapping.
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t dataBytes = (size_ + page - 1) / page * page;
    mapped_ = dataBytes + page;
    void* base = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) throw std::runtime_error("mmap failed");
    base_ = static_cast<unsigned char*>(base);
    // Placing the copy at the end of its pages, not the start, is what puts the first byte past it
    // on the inaccessible page. With no bytes at all, dataBytes is 0 and data_ points straight at
    // the guard page.
    data_ = base_ + dataBytes - size_;
    std::memcpy(data_, bytes.data(), size_);
    // Read-only after the copy, so a reader that writes into its input faults as well.
    mprotect(base_, dataBytes, PROT_READ);
    mprotect(base_ + dataBytes, page, PROT_NONE);
  }
  ~GuardedBytes() { munmap(base_, mapped_); }
  GuardedBytes(const GuardedBytes&) = delete;
  GuardedBytes& operator=(const GuardedBytes&) = delete;

  const unsigned char* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  std::size_t size_;
  std::size_t mapped_ = 0;
  unsigned char* base_ = nullptr;
  unsigned char* data_ = nullptr;
};

// A fresh mapping for each call, unmapped when the call returns.
bool Read(const Bytes& bytes, Bitmap& bitmap) {
  GuardedBytes guarded(bytes);
  return ReadBitmap(guarded.data(), guarded.size(), bitmap);
}

// first, first + 1, ...: every byte of a picture different from its neighbours.
Bytes Sequence(std::size_t count, std::uint8_t first = 1) {
  Bytes bytes(count);
  // The byte wraps past 255, so long sequences such as kMaxBitmapSide * 3 bytes repeat every 256
  // bytes.
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(first + i);
  return bytes;
}

// Rows given top row first, in the order the reader hands them over: bottom row first.
Bytes BottomRowFirst(const Bytes& topRowFirst, std::size_t rowBytes) {
  Bytes bytes;
  // topRowFirst.size() must be a whole number of nonzero rows, or end steps below zero and wraps.
  // Sequence(18) with rowBytes 9 gives bytes 10 to 18, then 1 to 9.
  for (std::size_t end = topRowFirst.size(); end > 0; end -= rowBytes) {
    bytes.insert(bytes.end(), topRowFirst.begin() + (end - rowBytes), topRowFirst.begin() + end);
  }
  return bytes;
}

// The good 2 by 2 files every refused case changes one field of.
BmpFile Good2x2(int bitCount) {
  // 4, 12 or 16 pixel bytes for 8, 24 or 32 bits, starting at 10.
  return MakeBmp(2, 2, bitCount, Sequence(2 * 2 * bitCount / 8, 10));
}

struct RefusedCase {
  const char* name;
  int bitCount;  // of the good file the case starts from
  std::function<void(BmpFile&)> change;
};

TEST(BitmapReader, RefusesEveryFaultyField) {
  // A good 24-bit file here is 70 bytes: 14 + 40 header bytes, then two rows of 6 pixel bytes
  // padded to 8. That is where the pixel offsets 70, 71 and 55 come from; 55 + 16 is 71, one byte
  // past the end.
  const RefusedCase cases[] = {
      {"bad magic", 24, [](BmpFile& f) { f.type = 0x4D43; }},
      {"magic bytes swapped", 24, [](BmpFile& f) { f.type = 0x424D; }},
      {"header size 0", 24, [](BmpFile& f) { f.headerSize = 0; }},
      {"core header size 12", 24, [](BmpFile& f) { f.headerSize = 12; }},
      {"unknown header size 64", 24, [](BmpFile& f) { f.headerSize = 64; }},
      {"header size huge", 24, [](BmpFile& f) { f.headerSize = 0xFFFFFFFFu; }},
      {"V5 header size past the end of the file", 24, [](BmpFile& f) { f.headerSize = 124; }},
      {"width 0", 24, [](BmpFile& f) { f.width = 0; }},
      {"width -1", 24, [](BmpFile& f) { f.width = -1; }},
      {"width INT32_MIN", 24, [](BmpFile& f) { f.width = INT32_MIN; }},
      {"width past the cap", 24, [](BmpFile& f) { f.width = kMaxBitmapSide + 1; }},
      {"height 0", 24, [](BmpFile& f) { f.height = 0; }},
      {"height INT32_MIN", 24, [](BmpFile& f) { f.height = INT32_MIN; }},
      {"height past the cap", 24, [](BmpFile& f) { f.height = kMaxBitmapSide + 1; }},
      {"top-down height past the cap", 24, [](BmpFile& f) { f.height = -kMaxBitmapSide - 1; }},
      {"row bytes overflow 32 bits", 32, [](BmpFile& f) { f.width = 0x40000001; }},
      {"array bytes overflow 32 bits", 32, [](BmpFile& f) { f.height = 0x20000001; }},
      {"array at the cap, pixels missing", 32,
       [](BmpFile& f) { f.width = f.height = kMaxBitmapSide; }},
      {"planes 0", 24, [](BmpFile& f) { f.planes = 0; }},
      {"planes 2", 24, [](BmpFile& f) { f.planes = 2; }},
      {"0 bits", 24, [](BmpFile& f) { f.bitCount = 0; }},
      {"1 bit", 24, [](BmpFile& f) { f.bitCount = 1; }},
      {"4 bits", 24, [](BmpFile& f) { f.bitCount = 4; }},
      {"16 bits", 24, [](BmpFile& f) { f.bitCount = 16; }},
      {"48 bits", 24, [](BmpFile& f) { f.bitCount = 48; }},
      {"run-length 8-bit", 8, [](BmpFile& f) { f.compression = 1; }},
      {"run-length 4-bit", 8, [](BmpFile& f) { f.compression = 2; }},
      {"bit fields", 32, [](BmpFile& f) { f.compression = 3; }},
      {"alpha bit fields", 32, [](BmpFile& f) { f.compression = 6; }},
      {"embedded JPEG", 24, [](BmpFile& f) { f.compression = 4; }},
      {"embedded PNG", 24, [](BmpFile& f) { f.compression = 5; }},
      {"pixel offset past the end", 24, [](BmpFile& f) { f.pixelOffset = 71; }},
      {"pixel offset huge", 24, [](BmpFile& f) { f.pixelOffset = 0xFFFFFFFFu; }},
      {"pixel offset at the end", 24, [](BmpFile& f) { f.pixelOffset = 70; }},
      {"pixel array one byte short", 24, [](BmpFile& f) { f.pixelOffset = 55; }},
      {"pixel offset inside the header", 24, [](BmpFile& f) { f.pixelOffset = 14 + 20; }},
      {"pixel offset inside the palette", 8, [](BmpFile& f) { f.pixelOffset = 14 + 40 + 512; }},
      {"palette count 257", 8, [](BmpFile& f) { f.paletteCount = 257; }},
      {"palette count huge", 8, [](BmpFile& f) { f.paletteCount = 0xFFFFFFFFu; }},
      {"palette count running into the pixels", 8,
       [](BmpFile& f) {
         // Two palette entries written, three claimed, so the third would be read from the pixel
         // bytes.
         f.palette.resize(2 * 4);
         f.paletteCount = 3;
       }},
      {"full palette by count 0 running into the pixels", 8,
       [](BmpFile& f) {
         // Count 0 asks for all 256 entries of an 8-bit palette, as the good grey ramp case relies
         // on; only two are there.
         f.palette.resize(2 * 4);
         f.paletteCount = 0;
       }},
      {"24-bit palette count running into the pixels", 24, [](BmpFile& f) { f.paletteCount = 1; }},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    BmpFile file = Good2x2(c.bitCount);
    c.change(file);
    Bitmap bitmap;
    // A marker: a reader that filled in the bitmap before refusing would overwrite it.
    bitmap.width = 77;
    EXPECT_FALSE(Read(BmpBytes(file), bitmap));
    EXPECT_EQ(bitmap.width, 77) << "a refused file changed the picture";
  }
}

TEST(BitmapReader, RefusesEveryCutOfAGoodFile) {
  BmpFile v5 = MakeBmp(2, 2, 32, Sequence(16), true);
  // Every prefix of this file crosses the larger V5 header as well as the pixels.
  v5.headerBytes = 124;
  const struct {
    const char* name;
    BmpFile file;
  } goodFiles[] = {{"24-bit", Good2x2(24)}, {"8-bit", Good2x2(8)}, {"32-bit V5 top-down", v5}};
  for (const auto& good : goodFiles) {
    SCOPED_TRACE(good.name);
    const Bytes whole = BmpBytes(good.file);
    Bitmap bitmap;
    // The whole file must read, so each refusal below comes from the cut alone. ASSERT stops at
    // the first cut that is accepted.
    ASSERT_TRUE(Read(whole, bitmap));
    for (std::size_t length = 0; length < whole.size(); ++length) {
      const Bytes cut(whole.begin(), whole.begin() + length);
      ASSERT_FALSE(Read(cut, bitmap)) << "cut at " << length << " of " << whole.size();
    }
  }
}

struct GoodCase {
  const char* name;
  BmpFile file;
  int width, height, bitsPerPixel;  // as handed over
  Bytes topRowFirst;                // expected pixels, tightly packed, top row first
};

BmpFile WithHeader(BmpFile file, std::uint32_t headerBytes) {
  file.headerBytes = headerBytes;
  return file;
}

BmpFile WithPalette(BmpFile file, const std::vector<std::uint32_t>& colours,
                    std::optional<std::uint32_t> count = std::nullopt) {
  file.palette = PaletteOf(colours);
  file.paletteCount = count;
  return file;
}

BmpFile Untrusted(BmpFile file) {
  // Values a reader must ignore to read this file.
  file.fileSize = 0;
  file.imageSize = 0xFFFFFFFFu;
  return file;
}

BmpFile WithGapAndTrailer(BmpFile file) {
  // Six bytes between the header and the pixel array, whose position comes from the pixel offset,
  // and five after it.
  file.gapBytes = 6;
  file.trailer = Bytes(5, 0xEE);
  return file;
}

std::vector<std::uint32_t> GreyRamp() {
  std::vector<std::uint32_t> ramp;
  // Each entry repeats its index in all three channels: 3 becomes 0x030303.
  for (std::uint32_t i = 0; i < 256; ++i) ramp.push_back(i * 0x010101u);
  return ramp;
}

TEST(BitmapReader, ReadsGoodFilesWithExactPixels) {
  // Coloured palettes as 0xRRGGBB; the reader hands over blue, green, red.
  const std::vector<std::uint32_t> colours = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456};
  // 0x123456 is handed over as 56 34 12.
  const Bytes colourPixels = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00,
                              0xFF, 0x00, 0x00, 0x56, 0x34, 0x12};
  std::vector<std::uint32_t> fullPalette(256, 0x000000);
  fullPalette[200] = 0xA0B0C0;
  fullPalette[255] = 0x010203;
  // Indices 200, 255 and 0 of the full palette.
  const Bytes fullPalettePixels = {0xC0, 0xB0, 0xA0, 0x03, 0x02, 0x01, 0, 0, 0};
  // Indices 1, 2, 0 and 255 into a two-entry palette: 0x445566, black, 0x112233, black.
  const Bytes shortPalettePixels = {0x66, 0x55, 0x44, 0, 0, 0, 0x33, 0x22, 0x11, 0, 0, 0};
  const Bytes greyPixels = {0, 0, 0, 127, 127, 127, 128, 128, 128, 255, 255, 255};
  const Bytes rampPixels = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3};

  const GoodCase cases[] = {
      {"24-bit width 1", MakeBmp(1, 3, 24, Sequence(9)), 1, 3, 24, Sequence(9)},
      {"24-bit width 2", MakeBmp(2, 2, 24, Sequence(12)), 2, 2, 24, Sequence(12)},
      {"24-bit width 3", MakeBmp(3, 2, 24, Sequence(18)), 3, 2, 24, Sequence(18)},
      {"24-bit width 5", MakeBmp(5, 3, 24, Sequence(45)), 5, 3, 24, Sequence(45)},
      {"24-bit top-down width 3", MakeBmp(3, 2, 24, Sequence(18), true), 3, 2, 24, Sequence(18)},
      {"32-bit keeps its fourth byte", MakeBmp(3, 2, 32, Sequence(24)), 3, 2, 32, Sequence(24)},
      {"32-bit top-down", MakeBmp(2, 3, 32, Sequence(24), true), 2, 3, 32, Sequence(24)},
      {"V4 header", WithHeader(MakeBmp(3, 2, 24, Sequence(18)), 108), 3, 2, 24, Sequence(18)},
      {"V5 header 32-bit top-down", WithHeader(MakeBmp(2, 2, 32, Sequence(16), true), 124), 2, 2,
       32, Sequence(16)},
      {"8-bit grey ramp", MakeBmp(2, 2, 8, {0, 127, 128, 255}), 2, 2, 24, greyPixels},
      {"8-bit grey ramp by palette count 0",
       WithPalette(MakeBmp(2, 2, 8, {0, 1, 2, 3}), GreyRamp(), 0), 2, 2, 24, rampPixels},
      {"8-bit coloured palette", WithPalette(MakeBmp(2, 2, 8, {0, 1, 2, 3}), colours), 2, 2, 24,
       colourPixels},
      {"8-bit full coloured palette, width 3",
       WithPalette(MakeBmp(3, 1, 8, {200, 255, 0}), fullPalette), 3, 1, 24, fullPalettePixels},
      {"8-bit top-down", WithPalette(MakeBmp(2, 2, 8, {0, 1, 2, 3}, true), colours), 2, 2, 24,
       colourPixels},
      {"8-bit index past a short palette is black",
       WithPalette(MakeBmp(2, 2, 8, {1, 2, 0, 255}), {0x112233, 0x445566}), 2, 2, 24,
       shortPalettePixels},
      {"24-bit with an unused palette", WithPalette(MakeBmp(2, 2, 24, Sequence(12)), colours), 2, 2,
       24, Sequence(12)},
      {"file size and image size not trusted", Untrusted(MakeBmp(3, 2, 24, Sequence(18))), 3, 2, 24,
       Sequence(18)},
      {"pixels after a gap, bytes after the pixels",
       WithGapAndTrailer(MakeBmp(3, 2, 24, Sequence(18))), 3, 2, 24, Sequence(18)},
      {"width at the cap", MakeBmp(kMaxBitmapSide, 1, 24, Sequence(kMaxBitmapSide * 3)),
       kMaxBitmapSide, 1, 24, Sequence(kMaxBitmapSide * 3)},
      {"top-down height at the cap",
       MakeBmp(1, kMaxBitmapSide, 32, Sequence(kMaxBitmapSide * 4), true), 1, kMaxBitmapSide, 32,
       Sequence(kMaxBitmapSide * 4)},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap bitmap;
    ASSERT_TRUE(Read(BmpBytes(c.file), bitmap));
    EXPECT_EQ(bitmap.width, c.width);
    EXPECT_EQ(bitmap.height, c.height);
    EXPECT_EQ(bitmap.bitsPerPixel, c.bitsPerPixel);
    // From the bits as handed over, not as stored: 8-bit files come out at 24 bits, and rows carry
    // no padding, so width 3 at 24 bits is 9 bytes, not 12.
    const std::size_t rowBytes = static_cast<std::size_t>(c.width) * c.bitsPerPixel / 8;
    EXPECT_EQ(bitmap.pixels, BottomRowFirst(c.topRowFirst, rowBytes));
  }
}

// Reads `path` and ends the process: status 0 when the file was refused and the peak
// resident size grew by less than 16 MiB meanwhile.
void RefuseMeasuringMemory(const std::string& path) {
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  Bitmap refused;
  const bool read = ReadBitmapFile(path.c_str(), refused);
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  // ru_maxrss is in KiB on Linux, so 16 * 1024 is the 16 MiB limit.
  const long grownKiB = after.ru_maxrss - before.ru_maxrss;
  // Ends the process, so it is only called in a death test's child.
  std::exit(!read && grownKiB < 16 * 1024 ? 0 : 1);
}

class BitmapFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the trailing XXXXXX in place, which the writable data() of std::string
    // allows.
    std::string pattern = ::testing::TempDir() + "bitmap-reader-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    // Only picture.bmp is removed here; a test that makes another file removes it itself, or rmdir
    // fails on a directory that is not empty.
    std::remove((dir + "/picture.bmp").c_str());
    rmdir(dir.c_str());
  }
  std::string dir;
};

TEST_F(BitmapFileTest, ReadsAFileFromDisk) {
  const std::string path = dir + "/picture.bmp";
  ASSERT_TRUE(WriteBytes(path, BmpBytes(MakeBmp(3, 2, 24, Sequence(18)))));
  Bitmap bitmap;
  ASSERT_TRUE(ReadBitmapFile(path.c_str(), bitmap));
  EXPECT_EQ(bitmap.width, 3);
  EXPECT_EQ(bitmap.height, 2);
  EXPECT_EQ(bitmap.pixels, BottomRowFirst(Sequence(18), 9));
}

TEST_F(BitmapFileTest, RefusesWhatIsNotAReadableFile) {
  Bitmap bitmap;
  EXPECT_FALSE(ReadBitmapFile((dir + "/missing.bmp").c_str(), bitmap));
  EXPECT_FALSE(ReadBitmapFile(dir.c_str(), bitmap)) << "a directory";
  // A reader that reads until the end of the file would never return here.
  EXPECT_FALSE(ReadBitmapFile("/dev/zero", bitmap)) << "a device, endless";

  // A named pipe with no writer: refused at once, not waited on. Read in a child that an
  // alarm ends, so that a reader that waits fails the test instead of holding it.
  const std::string pipe = dir + "/pipe.bmp";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // Opening a FIFO for reading with no writer blocks by default. If that happens, the alarm kills
  // the child with SIGALRM, which is not exit code 0, so the test fails instead of hanging.
  EXPECT_EXIT(
      {
        alarm(5);
        Bitmap refused;
        std::exit(ReadBitmapFile(pipe.c_str(), refused) ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
  // Removed here because TearDown removes only picture.bmp.
  std::remove(pipe.c_str());
}

// Only the headers and the pixel array they describe are read: bytes after it are left
// on disk, and a large file that is no picture costs no memory.
TEST_F(BitmapFileTest, ReadsNoMoreThanThePictureNeeds) {
  const std::string path = dir + "/picture.bmp";
  BmpFile withTrailer = MakeBmp(3, 2, 24, Sequence(18));
  // 4096 bytes after the pixels, which the read must neither need nor hand over.
  withTrailer.trailer = Bytes(4096, 0xEE);
  ASSERT_TRUE(WriteBytes(path, BmpBytes(withTrailer)));
  Bitmap bitmap;
  ASSERT_TRUE(ReadBitmapFile(path.c_str(), bitmap));
  EXPECT_EQ(bitmap.pixels, BottomRowFirst(Sequence(18), 9));

  // 1 GiB, sparse, whose first bytes are no bitmap. Measured in a child process, whose
  // peak resident size starts afresh.
  ASSERT_TRUE(WriteBytes(path, Bytes(64, 'x')));
  // Extends the file to 1 GiB without writing the new bytes, so it costs little disk.
  ASSERT_EQ(truncate(path.c_str(), std::int64_t{1} << 30), 0);
  EXPECT_EXIT(RefuseMeasuringMemory(path), ::testing::ExitedWithCode(0), "");
}

}  // namespace
