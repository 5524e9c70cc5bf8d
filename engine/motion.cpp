#include "engine/motion.h"

#include "engine/history.h"

#include <algorithm>
#include <bit>

namespace {

// The `count` (1..64) cells of `row` from column x on, as the low bits of a
// word; on a board that wraps, past the last column the row goes on from
// the first.
std::uint64_t CellsFrom(const std::uint64_t *row, int width, int x, int count)
{
    auto plain = [row](int from, int n) {
        // n cells that lie within the row.
        const int word = from / 64;
        const int shift = from % 64;
        std::uint64_t bits = row[word] >> shift;
        if (shift != 0 && shift + n > 64)
            bits |= row[word + 1] << (64 - shift);
        return n == 64 ? bits : bits & ((std::uint64_t{1} << n) - 1);
    };
    if (x + count <= width)
        return plain(x, count);
    const int first = width - x;
    return plain(x, first) | plain(0, count - first) << first;
}

// The first of the longest runs of false in `filled`, read round a ring:
// the index after it and its length (0 when every entry is true).
std::pair<int, int> LongestGap(const std::vector<char> &filled)
{
    const int size = int(filled.size());
    // A run that goes on round the end is counted from where it starts.
    int start = 0;
    while (start < size && !filled[std::size_t(start)])
        ++start;
    if (start == size)
        return {0, size};
    int best = 0;
    int bestEnd = 0;
    for (int i = start, run = 0; i < start + size; ++i) {
        if (!filled[std::size_t(i % size)]) {
            ++run;
            continue;
        }
        if (run > best) {
            best = run;
            bestEnd = i % size;
        }
        run = 0;
    }
    // The run that ends the ring runs into the entries before `start`.
    int tail = 0;
    for (int i = size - 1; i >= 0 && !filled[std::size_t(i)]; --i)
        ++tail;
    if (tail + start > best && tail < size) {
        best = tail + start;
        bestEnd = start;
    }
    return {bestEnd, best};
}

std::uint64_t MixWord(std::uint64_t hash, std::uint64_t word)
{
    hash = (hash ^ word) * 0x9e3779b97f4a7c15u;
    return hash ^ (hash >> 29);
}

} // namespace

Frame FrameOf(const BitBoard &board, bool wrap)
{
    return FrameWithin(board, wrap, {0, 0, board.Width(), board.Height()});
}

Frame FrameWithin(const BitBoard &board, bool wrap, const Frame &area)
{
    const int width = board.Width();
    const int height = board.Height();
    const int stride = board.Stride();
    // The words of the area's columns: one run, or two where they run on
    // across the right edge.
    int firstWord = 0, lastWord = stride - 1, wrappedLast = -1;
    if (area.width < width) {
        firstWord = area.left / 64;
        const int right = area.left + area.width - 1;
        if (right < width)
            lastWord = right / 64;
        else
            wrappedLast = (right - width) / 64;
    }
    std::vector<char> rows(std::size_t(height), 0);
    std::vector<std::uint64_t> columns(std::size_t(stride), 0);
    for (int r = 0; r < std::min(area.height, height); ++r) {
        const int y = (area.top + r) % height;
        const std::uint64_t *row = board.Row(y);
        std::uint64_t any = 0;
        for (int i = firstWord; i <= lastWord; ++i) {
            columns[std::size_t(i)] |= row[i];
            any |= row[i];
        }
        for (int i = 0; i <= wrappedLast; ++i) {
            columns[std::size_t(i)] |= row[i];
            any |= row[i];
        }
        rows[std::size_t(y)] = any != 0;
    }
    std::vector<char> filledColumns(std::size_t(width), 0);
    for (int x = 0; x < width; ++x)
        filledColumns[std::size_t(x)] = (columns[std::size_t(x / 64)] >> (x % 64)) & 1;

    Frame frame;
    auto span = [wrap](const std::vector<char> &filled, int &from, int &length) {
        const int size = int(filled.size());
        if (wrap) {
            const auto [after, gap] = LongestGap(filled);
            from = after;
            length = size - gap;
            return;
        }
        const auto first = std::find(filled.begin(), filled.end(), 1);
        if (first == filled.end()) {
            from = length = 0;
            return;
        }
        const auto last = std::find(filled.rbegin(), filled.rend(), 1);
        from = int(first - filled.begin());
        length = size - from - int(last - filled.rbegin());
    };
    span(rows, frame.top, frame.height);
    if (frame.height == 0)
        return Frame{};
    span(filledColumns, frame.left, frame.width);
    if (wrap && (frame.height == height || frame.width == width))
        return Frame{0, 0, width, height, true};
    return frame;
}

std::vector<std::pair<int, int>> FramedCells(const BitBoard &board, bool wrap)
{
    const Frame frame = FrameOf(board, wrap);
    std::vector<std::pair<int, int>> cells;
    for (int y = 0; y < frame.height; ++y) {
        const std::uint64_t *row = board.Row((frame.top + y) % board.Height());
        for (int x = 0; x < frame.width; x += 64) {
            std::uint64_t bits = CellsFrom(row, board.Width(), (frame.left + x) % board.Width(),
                                           std::min(64, frame.width - x));
            for (; bits != 0; bits &= bits - 1)
                cells.emplace_back(x + std::countr_zero(bits), y);
        }
    }
    return cells;
}

Identity IdentityOf(int period, const Motion &motion)
{
    if (motion.period != 0 && (motion.dx != 0 || motion.dy != 0) && (period == 0 || motion.period < period))
        return {PatternClass::Spaceship, motion.period, motion.dx, motion.dy};
    if (period == 0)
        period = motion.period;
    if (period == 0)
        return {};
    return {period == 1 ? PatternClass::StillLife : PatternClass::Oscillator, period, 0, 0};
}

MotionSearch::MotionSearch(int width, int height, bool wrap, bool bornNearLive, int limit)
    : width_(width), height_(height), wrap_(wrap), bornNearLive_(bornNearLive),
      limit_(limit > 0 ? std::size_t(limit) : GenerationHistory::LimitFor(width, height)), entries_(limit_),
      heads_(std::size_t{1} << BucketBits, None)
{
}

const std::uint64_t *MotionSearch::Shape(const Entry &entry) const
{
    const std::uint64_t ring = ShapeBudget / sizeof(std::uint64_t);
    if (entry.at == None || written_ - entry.at > ring)
        return nullptr;
    return &shapes_[entry.at % ring];
}

std::pair<int, int> MotionSearch::Distance(const Frame &from, const Frame &to) const
{
    int dx = to.left - from.left;
    int dy = to.top - from.top;
    if (wrap_) {
        // The nearer way round.
        auto near = [](int d, int side) {
            d = ((d % side) + side) % side;
            return d > side / 2 ? d - side : d;
        };
        dx = near(dx, width_);
        dy = near(dy, height_);
    }
    return {dx, dy};
}

// Quick tests first, since a board full of cells is the common case of a
// long run: on a bounded board, no cell on the top or bottom row; on a board
// that wraps, an empty row.
bool MotionSearch::Whole(const BitBoard &board) const
{
    if (!wrap_) {
        const std::uint64_t *top = board.Row(0);
        const std::uint64_t *bottom = board.Row(height_ - 1);
        for (int i = 0; i < board.Stride(); ++i)
            if (top[i] != 0 || bottom[i] != 0)
                return false;
        return true;
    }
    // A row whose first word holds a live cell is not empty: those words
    // alone are read first, all of them, which lets the loads overlap.
    const std::uint64_t *words = board.Row(0);
    const std::size_t stride = std::size_t(board.Stride());
    bool candidate = false;
    if (stride == 1) {
        // Rows of one word each, one after another: a loop of vectors.
        for (std::size_t y = 0; y < std::size_t(height_); ++y)
            candidate |= words[y] == 0;
    } else {
        for (std::size_t y = 0; y < std::size_t(height_); ++y)
            candidate |= words[y * stride] == 0;
    }
    if (!candidate)
        return false;
    for (int y = 0; y < height_; ++y) {
        const std::uint64_t *row = board.Row(y);
        std::uint64_t any = 0;
        for (int i = 0; i < board.Stride() && any == 0; ++i)
            any |= row[i];
        if (any == 0)
            return true;
    }
    return false;
}

Motion MotionSearch::Record(const BitBoard &board)
{
    if (end_ - first_ == limit_)
        ++first_;
    // A board left out is in no chain; what it found (nothing) and that its
    // frame is not kept is all that is read of it.
    Entry &entry = entries_[Slot(end_)];
    entry.motion = Motion{};
    entry.frame = Frame{};
    entry.at = None;

    Frame frame;
    if (last_.width != 0) {
        // Within a cell of the last frame (on a board that wraps, a frame
        // that would reach round to itself takes the whole side).
        Frame area{last_.left - 1, last_.top - 1, last_.width + 2, last_.height + 2};
        if (wrap_) {
            if (area.width >= width_)
                area.left = 0, area.width = width_;
            if (area.height >= height_)
                area.top = 0, area.height = height_;
            area.left = (area.left + width_) % width_;
            area.top = (area.top + height_) % height_;
        } else {
            // Off the bounded board's edges the last frame was not.
            area.left = std::max(area.left, 0);
            area.top = std::max(area.top, 0);
            area.width = std::min(area.width, width_ - area.left);
            area.height = std::min(area.height, height_ - area.top);
        }
        frame = FrameWithin(board, wrap_, area);
    } else if (Whole(board)) {
        frame = FrameOf(board, wrap_);
    }
    const bool onEdge = !wrap_ && (frame.left == 0 || frame.left + frame.width == width_ || frame.top == 0
                                   || frame.top + frame.height == height_);
    last_ = bornNearLive_ && frame.width != 0 && !frame.full && !onEdge ? frame : Frame{};
    if (frame.width == 0 || frame.full || onEdge) {
        ++end_;
        return {};
    }

    // The frame's cells, row by row.
    const int rowWords = (frame.width + 63) / 64;
    shape_.resize(std::size_t(rowWords) * std::size_t(frame.height));
    std::uint64_t hash = MixWord(std::uint64_t(frame.width) << 32 | std::uint32_t(frame.height), 0);
    std::uint64_t *word = shape_.data();
    for (int y = 0; y < frame.height; ++y) {
        const std::uint64_t *row = board.Row((frame.top + y) % height_);
        for (int x = 0; x < frame.width; x += 64, ++word) {
            *word = CellsFrom(row, width_, (frame.left + x) % width_, std::min(64, frame.width - x));
            hash = MixWord(hash, *word);
        }
    }

    Motion found;
    std::uint64_t &head = heads_[Bucket(hash)];
    for (std::uint64_t number = head; number != None && number >= first_; number = entries_[Slot(number)].older) {
        const Entry &earlier = entries_[Slot(number)];
        if (earlier.hash != hash || earlier.frame.width != frame.width || earlier.frame.height != frame.height)
            continue;
        const std::uint64_t *kept = Shape(earlier);
        if (kept == nullptr)
            break; // older frames are gone as well
        if (std::equal(shape_.begin(), shape_.end(), kept)) {
            const auto [dx, dy] = Distance(earlier.frame, frame);
            found = {int(end_ - number), dx, dy};
            break;
        }
    }

    entry.hash = hash;
    entry.frame = frame;
    entry.motion = found;
    entry.older = head;
    head = end_;
    // The frame is kept in one piece: one that would run past the ring's
    // end starts again at its beginning.
    const std::uint64_t ring = ShapeBudget / sizeof(std::uint64_t);
    if (shape_.size() <= ring) {
        if (written_ % ring + shape_.size() > ring)
            written_ += ring - written_ % ring;
        const std::size_t at = written_ % ring;
        if (shapes_.size() < at + shape_.size())
            shapes_.resize(std::min<std::size_t>(ring, std::max(at + shape_.size(), shapes_.size() * 2)));
        std::copy(shape_.begin(), shape_.end(), shapes_.begin() + std::ptrdiff_t(at));
        entry.at = written_;
        written_ += shape_.size();
    }
    ++end_;
    return found;
}

Motion MotionSearch::Newest() const
{
    return end_ == first_ ? Motion{} : entries_[Slot(end_ - 1)].motion;
}

void MotionSearch::ForgetNewest()
{
    if (end_ == first_)
        return;
    --end_;
    Entry &entry = entries_[Slot(end_)];
    if (entry.frame.width != 0 && !entry.frame.full) {
        std::uint64_t &head = heads_[Bucket(entry.hash)];
        if (head == end_)
            head = entry.older;
    }
    if (entry.at != None)
        written_ = entry.at;
    entry = Entry{};
    last_ = Frame{};
}

void MotionSearch::Clear()
{
    first_ = end_;
    last_ = Frame{};
    std::fill(heads_.begin(), heads_.end(), None);
}
