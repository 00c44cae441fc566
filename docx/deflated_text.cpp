/*
 * Gives back text that is held partly deflated and partly plain. ReadSome inflates the raw deflate
 * bytes first and, once deflatedSize bytes have come out, copies from the pending tail. One zlib
 * stream lives as long as the reader, so each call goes on where the last one stopped. The reader
 * refers to the text without copying it: the text must outlive the reader and stay unchanged.
 * ReadAll runs such a reader to the end.
 */
#include "docx/deflated_text.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace vexil::docx::detail {

namespace {
constexpr size_t kStep = size_t{1} << 30;  // zlib counts in 32-bit units
}

struct DeflatedTextReader::Inflater {
  z_stream stream{};
  size_t unread = 0;  // deflated bytes not yet handed to zlib
  Inflater(const std::string& deflated) {
    // Negative window bits mean raw deflate, with no zlib header or checksum to expect.
    if (inflateInit2(&stream, -15) != Z_OK) throw std::runtime_error("inflate: cannot start a stream");
    stream.next_in = reinterpret_cast<const Bytef*>(deflated.data());
    unread = deflated.size();
  }
  ~Inflater() { inflateEnd(&stream); }
};

DeflatedTextReader::DeflatedTextReader(const DeflatedText& text)
    : text_(text), inflater_(std::make_unique<Inflater>(text.deflated)) {}

DeflatedTextReader::~DeflatedTextReader() = default;

size_t DeflatedTextReader::ReadSome(std::string& out, size_t most) {
  const size_t before = out.size();
  if (inflated_ < text_.deflatedSize && most > 0) {
    // A call does not cross from one source to the other: with 10 deflated bytes left and `most`
    // at 50 it returns 10, and the next call starts on the pending text.
    const auto want = static_cast<size_t>(std::min<uint64_t>({most, text_.deflatedSize - inflated_, kStep}));
    out.resize(before + want);
    z_stream& stream = inflater_->stream;
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + before);
    stream.avail_out = static_cast<uInt>(want);
    while (stream.avail_out > 0) {
      if (stream.avail_in == 0) {
        if (inflater_->unread == 0) throw std::runtime_error("inflate: the deflated text is short");
        stream.avail_in = static_cast<uInt>(std::min(inflater_->unread, kStep));
        inflater_->unread -= stream.avail_in;
      }
      // The chunks end with sync flushes and no final block: zlib stops where the input does.
      const int result = inflate(&stream, Z_SYNC_FLUSH);
      // Z_BUF_ERROR with the input used up only asks for more; the loop then refills or reports
      // the text as short.
      if (result != Z_OK && !(result == Z_BUF_ERROR && stream.avail_in == 0))
        throw std::runtime_error("inflate: the deflated text does not read back");
    }
    inflated_ += want;
    return want;
  }
  const size_t take = std::min(most, text_.pending.size() - pendingRead_);
  out.append(text_.pending, pendingRead_, take);
  pendingRead_ += take;
  return take;
}

std::string ReadAll(const DeflatedText& text, size_t extra) {
  std::string out;
  if (text.Size() > out.max_size() - extra)
    throw std::length_error("inflate: the text is larger than a string can hold");
  const auto size = static_cast<size_t>(text.Size());
  out.reserve(size + extra);
  DeflatedTextReader reader(text);
  while (out.size() < size && reader.ReadSome(out, size - out.size()) > 0) {
  }
  return out;
}

}  // namespace vexil::docx::detail
