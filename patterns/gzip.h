// Pattern files compressed with gzip, as pattern archives and golly's
// collection ship them: recognised by their magic bytes and inflated with
// zlib on the way to the readers, within a bound.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

struct z_stream_s;

// The bytes start with gzip's magic number (1f 8b).
bool IsGzip(std::string_view bytes);

// The name the contents of a compressed file go by: `name` without a final
// ".gz" (in any case), which then decides the format.
std::string_view WithoutGzipSuffix(std::string_view name);

// Inflates one gzip stream fed in pieces, handing the bytes it gives to a
// sink piece by piece. More than MaxInflated bytes in all fail, so that a
// small file that would inflate to gigabytes costs no more than the largest
// pattern Tessaly reads. Throws FileError:
// "The compressed file is damaged (<zlib's reason>)." for bad data, "The
// compressed file holds more than 64 MiB." past the bound, and from
// Finish() "The compressed file ends early." when the stream did not end.
class GzipInflater {
public:
    static constexpr std::size_t MaxInflated = std::size_t{64} << 20;

    GzipInflater();
    ~GzipInflater();
    GzipInflater(const GzipInflater &) = delete;
    GzipInflater &operator=(const GzipInflater &) = delete;

    // Inflates `compressed`; `sink` returns false when it wants no more,
    // which ends the inflating. Several streams one after another (members)
    // are inflated as one; anything else after a stream's end is ignored.
    void Feed(std::string_view compressed, const std::function<bool(std::string_view)> &sink);
    // The sink wanted no more, or something other than a stream followed
    // one. (At the end of the input, check Finish.)
    bool Ended() const { return ended_; }
    void Finish() const;

private:
    z_stream_s *stream_;
    std::size_t inflated_ = 0;
    bool ended_ = false;
    bool between_ = false; // a stream ended, no other one begun
};

// The whole of a compressed pattern file's contents, inflated in memory.
std::string Inflate(std::string_view compressed);
