// Deflating in chunks on several threads: one valid raw deflate stream whose bytes depend on the
// data alone, not on the number of threads nor on how the data was written in pieces.
#define ZLIB_CONST
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "docx/parallel_deflate.h"
#include "docx/zip_archive.h"
#include "tests/docx/engine_fixture.h"
#include "tests/support/fixed_document_date.h"

namespace vexil::docx::testing {
namespace {

using detail::Deflated;
using detail::DeflatePool;
using detail::DeflateStream;
using detail::kDeflateChunkSize;

// XML-like repeated markup with pseudo-random cell texts: compresses like a report, and a
// chunk that were primed with the wrong dictionary would give other bytes.
std::string ReportLikeData(size_t size) {
  std::string out;
  out.reserve(size + 64);
  // A fixed seed gives the same text on every call, so results can be compared byte for byte. It
  // must not be zero: the shifts and xors below would then yield zero for ever.
  uint32_t state = 2463534242u;
  while (out.size() < size) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    out += "<w:tc><w:tcPr><w:tcW w:w=\"1200\"/></w:tcPr><w:p><w:r><w:t>";
    out += std::to_string(state % 100000);
    out += static_cast<char>('A' + state % 26);
    out += "</w:t></w:r></w:p></w:tc>";
  }
  // The loop stops after a whole cell, usually past the size asked for. Cutting the last cell
  // short is harmless, since the data is only compared as bytes and never parsed as XML.
  out.resize(size);
  return out;
}

std::string Inflate(const std::string& deflated, size_t size) {
  // The spare byte keeps the output buffer non-empty for size 0, and a stream holding one byte too
  // many comes back longer than the data instead of appearing to fit.
  std::string out(size + 1, '\0');
  z_stream stream{};
  // Negative window bits tell zlib to expect raw deflate data, without a zlib header or trailing
  // checksum, with a window of 2^15 bytes.
  EXPECT_EQ(inflateInit2(&stream, -15), Z_OK);
  stream.next_in = reinterpret_cast<const Bytef*>(deflated.data());
  stream.avail_in = static_cast<uInt>(deflated.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  // The whole input is given in one call, so Z_STREAM_END means a block marked final was reached.
  // Input left over after it would mean that a chunk before the last one had been closed as final.
  EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END) << "not one complete deflate stream";
  EXPECT_EQ(stream.avail_in, 0u) << "bytes after the final block";
  out.resize(out.size() - stream.avail_out);
  inflateEnd(&stream);
  return out;
}

uint32_t Crc(const std::string& data) {
  return static_cast<uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(data.data()), data.size()));
}

TEST(ParallelDeflateTest, AStreamContinuedElsewhereEndsAsTheUnbrokenOne) {
  // Cut before, at and after a chunk's end; the first part read back whole each time.
  const std::string data = ReportLikeData(3 * kDeflateChunkSize + 777);
  DeflatePool four(4);
  const Deflated unbroken = detail::DeflateAll(data, &four);
  // The cut at 0 continues a stream that has received nothing, and the one at data.size() leaves
  // the second stream nothing but an empty write.
  for (size_t cut : {size_t{0}, size_t{100}, kDeflateChunkSize, 2 * kDeflateChunkSize + 5, data.size()}) {
    SCOPED_TRACE(cut);
    DeflateStream first(&four);
    first.Write(std::string_view(data).substr(0, cut));
    // The snapshot is taken before the stream is continued, so this also checks that reading back
    // what was written so far leaves the state usable for ContinueFrom.
    EXPECT_EQ(detail::ReadAll(first.Snapshot()), data.substr(0, cut));
    EXPECT_EQ(first.Size(), cut);
    DeflateStream second(nullptr);
    second.ContinueFrom(first);
    second.Write(std::string_view(data).substr(cut));
    const Deflated continued = second.Finish();
    // Comparing inside EXPECT_TRUE keeps a failure from printing both binary strings.
    EXPECT_TRUE(continued.bytes == unbroken.bytes);
    EXPECT_EQ(continued.crc, unbroken.crc);
    // Checksum and size cover the first part as well: with a cut at 100 the second stream is
    // handed only data.size() - 100 bytes, yet reports them all.
    EXPECT_EQ(continued.size, data.size());
  }
}

TEST(ParallelDeflateTest, SameBytesOnAnyNumberOfThreadsAndAnyWritePieces) {
  // Deflate matches reach back at most 32 KiB, so the sizes below lie on either side of that
  // window as well as of a chunk's end. The last one is three and a half chunks.
  const size_t window = 32 * 1024;
  DeflatePool four(4);
  DeflatePool fifteen(15);
  for (size_t size : {size_t{0}, size_t{1}, window - 1, window + 1, kDeflateChunkSize - 1, kDeflateChunkSize,
                      kDeflateChunkSize + 1, kDeflateChunkSize + window - 1, 7 * kDeflateChunkSize / 2}) {
    SCOPED_TRACE(size);
    const std::string data = ReportLikeData(size);
    // The result made without a pool is the reference. It is checked against zlib first, so the
    // comparisons that follow are with a stream known to be valid.
    const Deflated one = detail::DeflateAll(data, nullptr);
    EXPECT_EQ(one.size, size);
    EXPECT_EQ(one.crc, Crc(data));
    EXPECT_EQ(Inflate(one.bytes, size), data);
    EXPECT_EQ(detail::DeflateAll(data, &four).bytes, one.bytes);

    // Written in uneven pieces, one piece ending a few bytes past each chunk boundary.
    DeflateStream stream(&fifteen);
    // substr shortens the last piece to what is left. For size 0 the loop writes nothing, and
    // Finish alone must still give the same complete, empty stream.
    for (size_t at = 0; at < size; at += 77777) stream.Write(std::string_view(data).substr(at, 77777));
    const Deflated pieces = stream.Finish();
    EXPECT_EQ(pieces.bytes, one.bytes);
    EXPECT_EQ(pieces.crc, one.crc);
  }
}

// A library whose threads outlive its work cannot be unloaded, and a process whose threads wait
// in the pool when it ends can hang: every way a stream ends leaves no thread behind, the
// process-wide pool's included.
TEST(ParallelDeflateTest, NoThreadOutlivesTheChunksOfItsStreams) {
  const std::string data = ReportLikeData(3 * kDeflateChunkSize + 5);
  DeflatePool four(4);
  enum class End { Snapshot, Finish, Destroyed };
  for (DeflatePool* pool : {&four, &detail::SharedDeflatePool()}) {
    for (End end : {End::Snapshot, End::Finish, End::Destroyed}) {
      SCOPED_TRACE(static_cast<int>(end));
      {
        // Started, not live: a worker leaves as soon as it finds no chunk, and may have left
        // before it is counted.
        uint64_t started = detail::DeflateThreadsStarted();
        DeflateStream stream(pool);
        stream.Write(data);
        EXPECT_GT(detail::DeflateThreadsStarted(), started);
        if (end == End::Snapshot) {
          EXPECT_EQ(detail::ReadAll(stream.Snapshot()), data);
          EXPECT_EQ(detail::LiveDeflateThreads(), 0);
          // Written on, the stream has the pool start threads again.
          started = detail::DeflateThreadsStarted();
          stream.Write(data);
          EXPECT_GT(detail::DeflateThreadsStarted(), started);
        }
        if (end == End::Finish) {
          EXPECT_EQ(Inflate(stream.Finish().bytes, data.size()), data);
          EXPECT_EQ(detail::LiveDeflateThreads(), 0);
        }
      }
      EXPECT_EQ(detail::LiveDeflateThreads(), 0);
    }
  }
}

// A document left open keeps its sealed stream's chunks in flight: once they are deflated, the
// threads are joined when asked for, so that the library can be unloaded. The same for a pool
// of its own, as the documents that seal share one (it counted as live for good, and
// DllCanUnloadNow refused after a large report).
TEST(ParallelDeflateTest, ThreadsOfAStreamLeftOpenAreJoinedWhenCounted) {
  DeflatePool own(4);
  for (DeflatePool* pool : {&detail::SharedDeflatePool(), &own}) {
    DeflateStream open(pool);
    open.Write(ReportLikeData(3 * kDeflateChunkSize + 5));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (detail::LiveDeflateThreads() > 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(detail::LiveDeflateThreads(), 0);
  }
}

TEST(ParallelDeflateTest, ChunksKeepTheCompressionOfOneStream) {
  // Priming each chunk with the window before it keeps the chunks close to one zlib stream.
  const std::string data = ReportLikeData(4 * kDeflateChunkSize);
  const Deflated chunked = detail::DeflateAll(data, nullptr);
  // On input to compress2 size is the buffer's capacity; on return it is the compressed length,
  // which the comparison below uses.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string whole(size, '\0');
  ASSERT_EQ(
      compress2(reinterpret_cast<Bytef*>(whole.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                static_cast<uLong>(data.size()), detail::kDeflateLevel),
      Z_OK);
  // Allows less than one percent of growth: if the single stream took 100000 bytes, the chunks
  // together must stay under 101000.
  EXPECT_LT(static_cast<double>(chunked.bytes.size()), 1.01 * static_cast<double>(size));
}

TEST(ParallelDeflateTest, ZipEntriesReadBackInOrderWithTheirData) {
  const std::string big = ReportLikeData(2 * kDeflateChunkSize + 5);
  DeflatePool pool(3);
  std::string archives[2];
  // The cast gives both list elements the same type, without which the loop's list could not be
  // deduced. Index 0 holds the archive made without a pool, index 1 the one made with it.
  for (DeflatePool* threads : {static_cast<DeflatePool*>(nullptr), &pool}) {
    detail::ZipWriter zip(threads);
    zip.Add("[Content_Types].xml", "<Types/>");
    // This entry is produced by a callback that writes to the stream in two pieces; the others are
    // passed as whole strings. Both ways must read back alike.
    zip.Add("word/document.xml", [&](DeflateStream& stream) {
      stream.Write(std::string_view(big).substr(0, 1000));
      stream.Write(std::string_view(big).substr(1000));
    });
    zip.Add("word/empty.xml", "");
    zip.Add("word/媒体.xml", "x");
    archives[threads ? 1 : 0] = zip.Finish();
  }
  EXPECT_EQ(archives[0], archives[1]);
  std::vector<detail::ZipEntry> entries = detail::ReadZip(archives[1]);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].name, "[Content_Types].xml");
  EXPECT_EQ(entries[0].data, "<Types/>");
  EXPECT_EQ(entries[1].name, "word/document.xml");
  EXPECT_EQ(entries[1].data, big);
  EXPECT_EQ(entries[2].data, "");
  EXPECT_EQ(entries[3].name, "word/媒体.xml");
  EXPECT_EQ(entries[3].data, "x");
}

// A document large enough for several chunks, saved with one thread and with eight. The date is
// fixed: two saves that straddle a second would otherwise differ in their properties.
TEST_F(EngineTest, SavedBytesDoNotDependOnTheThreadCount) {
  const vexil::testing::FixedDocumentDate date;
  std::string rows;
  for (int i = 0; i < 15000; ++i) rows += Row({"行 " + std::to_string(i), std::to_string(i * 7919 % 10007)});
  std::string body =
      "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"1000\"/>"
      "<w:gridCol w:w=\"1000\"/></w:tblGrid>" +
      rows + "</w:tbl>" + Para();
  auto doc = Open(body);
  doc->Tables()->Item(1)->Cell(5000, 2)->Range()->SetText("changed");
  ASSERT_GT(View(doc).BodyXml().size(), 2 * kDeflateChunkSize);

  const char* previous = std::getenv("VEXIL_DEFLATE_THREADS");
  const std::string saved = previous ? previous : "";
  ::setenv("VEXIL_DEFLATE_THREADS", "1", 1);
  const std::string one = SerializeDocument(doc);
  ::setenv("VEXIL_DEFLATE_THREADS", "8", 1);
  const std::string eight = SerializeDocument(doc);
  if (previous) ::setenv("VEXIL_DEFLATE_THREADS", saved.c_str(), 1);
  else ::unsetenv("VEXIL_DEFLATE_THREADS");

  EXPECT_EQ(one, eight);
  DocumentView reread = DocumentView::FromBytes(eight);
  EXPECT_EQ(reread.BodyXml(), View(doc).BodyXml());
  EXPECT_EQ(reread.CellText(1, 5000, 2), "changed");
  EXPECT_EQ(reread.CellText(1, 15000, 1), "行 14999");
}

}  // namespace
}  // namespace vexil::docx::testing
