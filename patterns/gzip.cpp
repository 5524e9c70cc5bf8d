#include "patterns/gzip.h"

#include "patterns/fileerror.h"

#include <zlib.h>

#include <memory>
#include <new>

bool IsGzip(std::string_view bytes)
{
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f
        && static_cast<unsigned char>(bytes[1]) == 0x8b;
}

std::string_view WithoutGzipSuffix(std::string_view name)
{
    if (name.size() >= 3) {
        const std::string_view end = name.substr(name.size() - 3);
        if (end[0] == '.' && (end[1] == 'g' || end[1] == 'G') && (end[2] == 'z' || end[2] == 'Z'))
            return name.substr(0, name.size() - 3);
    }
    return name;
}

GzipInflater::GzipInflater() : stream_(new z_stream{})
{
    // 16 + 15: a gzip header and trailer, the largest window.
    if (inflateInit2(stream_, 16 + MAX_WBITS) != Z_OK) {
        delete stream_;
        throw std::bad_alloc();
    }
}

GzipInflater::~GzipInflater()
{
    inflateEnd(stream_);
    delete stream_;
}

void GzipInflater::Feed(std::string_view compressed, const std::function<bool(std::string_view)> &sink)
{
    constexpr std::size_t Piece = 64 * 1024;
    const auto out = std::make_unique<unsigned char[]>(Piece);
    // zlib takes a non-const pointer but does not write through it.
    stream_->next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.data()));
    stream_->avail_in = static_cast<uInt>(compressed.size());
    while (!ended_) {
        if (between_) {
            // After a member: another one (gzip files may be several
            // concatenated), or anything else, which is ignored.
            if (stream_->avail_in == 0)
                break;
            const std::string_view rest(reinterpret_cast<const char *>(stream_->next_in), stream_->avail_in);
            if (!IsGzip(rest)) {
                ended_ = true;
                break;
            }
            inflateReset(stream_);
            between_ = false;
        }
        stream_->next_out = out.get();
        stream_->avail_out = static_cast<uInt>(Piece);
        const int status = inflate(stream_, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
            throw FileError(std::string("The compressed file is damaged (")
                            + (stream_->msg ? stream_->msg : "zlib error " + std::to_string(status)) + ").");
        const std::size_t produced = Piece - stream_->avail_out;
        inflated_ += produced;
        if (inflated_ > MaxInflated)
            throw FileError("The compressed file holds more than 64 MiB.");
        if (produced > 0 && !sink(std::string_view(reinterpret_cast<const char *>(out.get()), produced)))
            ended_ = true;
        if (status == Z_STREAM_END) {
            between_ = true;
            continue;
        }
        // All input taken and the output not full: nothing more until the
        // next piece. No progress at all: the same.
        if ((stream_->avail_in == 0 && stream_->avail_out != 0) || (status == Z_BUF_ERROR && produced == 0))
            break;
    }
}

void GzipInflater::Finish() const
{
    if (!ended_ && !between_)
        throw FileError("The compressed file ends early.");
}

std::string Inflate(std::string_view compressed)
{
    std::string inflated;
    GzipInflater inflater;
    inflater.Feed(compressed, [&](std::string_view piece) {
        inflated.append(piece);
        return true;
    });
    inflater.Finish();
    return inflated;
}
