#include "patterns/animation.h"

#include "patterns/fileerror.h"

#include <gif_lib.h>

#include <algorithm>
#include <bit>
#include <string_view>
#include <vector>

namespace {

// The frames' colour table, by index.
enum : GifPixelType { Background, Dead, Live, Transparent };

using Pixels = std::vector<GifPixelType>;

[[noreturn]] void FailEncoding(int error)
{
    const char *reason = GifErrorString(error);
    throw FileError(std::string("The animation could not be encoded: ") + (reason ? reason : "unknown error"));
}

int AppendBytes(GifFileType *gif, const GifByteType *bytes, int length)
{
    static_cast<std::string *>(gif->UserData)->append(reinterpret_cast<const char *>(bytes), std::size_t(length));
    return length;
}

bool CellOf(const std::uint64_t *row, int x)
{
    return (row[x / 64] >> (x % 64)) & 1;
}

// The cells of the closed rectangle that changed.
struct CellSpan {
    int left;
    int top;
    int right;
    int bottom;
};

std::optional<CellSpan> ChangedCells(const BitBoard &board, const BitBoard &before)
{
    std::optional<CellSpan> span;
    const int stride = board.Stride();
    for (int y = 0; y < board.Height(); ++y) {
        const std::uint64_t *now = board.Row(y);
        const std::uint64_t *then = before.Row(y);
        for (int word = 0; word < stride; ++word) {
            const std::uint64_t changed = now[word] ^ then[word];
            if (changed == 0)
                continue;
            const int first = word * 64 + std::countr_zero(changed);
            const int last = word * 64 + 63 - std::countl_zero(changed);
            if (!span)
                span = CellSpan{first, y, last, y};
            span->left = std::min(span->left, first);
            span->right = std::max(span->right, last);
            span->bottom = y;
        }
    }
    return span;
}

} // namespace

int AnimationSide(int cells, int pixels)
{
    return cells * pixels + 1;
}

struct GifAnimation::Encoder {
    std::string bytes;
    GifFileType *gif = nullptr;

    ~Encoder()
    {
        if (gif)
            EGifCloseFile(gif, nullptr);
    }

    void Check(int outcome) const
    {
        if (outcome == GIF_ERROR)
            FailEncoding(gif->Error);
    }

    // Each frame is shown `delay` hundredths of a second and stays under the
    // next, which draws over it.
    void PutFrameHeader(int delay, bool transparent, int left, int top, int width, int height)
    {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_DO_NOT;
        control.UserInputFlag = false;
        control.DelayTime = delay;
        control.TransparentColor = transparent ? Transparent : NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension));
        Check(EGifPutImageDesc(gif, left, top, width, height, false, nullptr));
    }

    void PutRow(Pixels &row) { Check(EGifPutLine(gif, row.data(), int(row.size()))); }
};

GifAnimation::GifAnimation(int width, int height, const AnimationSettings &settings)
    : width_(width), height_(height), settings_(settings), shown_(width, height),
      encoder_(std::make_unique<Encoder>())
{
    int error = 0;
    encoder_->gif = EGifOpen(&encoder_->bytes, AppendBytes, &error);
    if (!encoder_->gif)
        FailEncoding(error);
    EGifSetGifVersion(encoder_->gif, true);
    GifColorType colours[4] = {};
    for (const auto &[index, colour] : {std::pair{Background, FrameBackground}, std::pair{Dead, FrameDead},
                                        std::pair{Live, FrameLive}, std::pair{Transparent, FrameBackground}})
        colours[index] = GifColorType{colour.red, colour.green, colour.blue};
    ColorMapObject *map = GifMakeMapObject(4, colours);
    if (!map)
        FailEncoding(E_GIF_ERR_NOT_ENOUGH_MEM);
    const int outcome = EGifPutScreenDesc(encoder_->gif, AnimationSide(width, settings.pixels),
                                          AnimationSide(height, settings.pixels), 8, Background, map);
    GifFreeMapObject(map);
    encoder_->Check(outcome);
    if (settings.loop) {
        // The Netscape extension: repeat without end.
        constexpr std::string_view Application = "NETSCAPE2.0";
        GifByteType repeat[3] = {1, 0, 0};
        encoder_->Check(EGifPutExtensionLeader(encoder_->gif, APPLICATION_EXT_FUNC_CODE));
        encoder_->Check(EGifPutExtensionBlock(encoder_->gif, int(Application.size()), Application.data()));
        encoder_->Check(EGifPutExtensionBlock(encoder_->gif, sizeof repeat, repeat));
        encoder_->Check(EGifPutExtensionTrailer(encoder_->gif));
    }
}

GifAnimation::~GifAnimation() = default;

void GifAnimation::AddFrame(const BitBoard &board)
{
    const int pixels = settings_.pixels;
    const bool grid = pixels >= 4;
    const int side = grid ? pixels - 1 : pixels;
    Pixels row;
    // The squares of cells left..right of a row, with the grid lines between
    // them; `changed` null draws every cell, else only those it marks.
    const auto cellRow = [&](const std::uint64_t *cells, const std::uint64_t *changed, int left, int right) {
        for (int x = left; x <= right; ++x) {
            if (grid && x != left)
                row.push_back(changed ? Transparent : Background);
            const GifPixelType colour = changed && !CellOf(changed, x) ? Transparent
                                        : CellOf(cells, x)              ? Live
                                                                        : Dead;
            row.insert(row.end(), std::size_t(side), colour);
        }
    };
    // Whether pixel row `y` (of the whole picture) crosses the cells' squares.
    const auto squareRow = [&](int y) { return y < height_ * pixels && (!grid || y % pixels != 0); };

    if (frames_ == 0) {
        const int pictureWidth = AnimationSide(width_, pixels);
        const int pictureHeight = AnimationSide(height_, pixels);
        encoder_->PutFrameHeader(settings_.delay, false, 0, 0, pictureWidth, pictureHeight);
        for (int y = 0; y < pictureHeight; ++y) {
            row.clear();
            if (!squareRow(y)) {
                row.assign(std::size_t(pictureWidth), Background);
            } else {
                if (grid)
                    row.push_back(Background);
                cellRow(board.Row(y / pixels), nullptr, 0, width_ - 1);
                row.push_back(Background);
            }
            encoder_->PutRow(row);
        }
    } else if (const std::optional<CellSpan> span = ChangedCells(board, shown_)) {
        const int inset = grid ? 1 : 0;
        const int left = span->left * pixels + inset;
        const int top = span->top * pixels + inset;
        const int right = span->right * pixels + pixels;
        const int bottom = span->bottom * pixels + pixels;
        encoder_->PutFrameHeader(settings_.delay, true, left, top, right - left, bottom - top);
        std::vector<std::uint64_t> changed(std::size_t(board.Stride()));
        for (int y = top; y < bottom; ++y) {
            row.clear();
            if (!squareRow(y)) {
                row.assign(std::size_t(right - left), Transparent);
            } else {
                const std::uint64_t *now = board.Row(y / pixels);
                const std::uint64_t *then = shown_.Row(y / pixels);
                for (std::size_t word = 0; word < changed.size(); ++word)
                    changed[word] = now[word] ^ then[word];
                cellRow(now, changed.data(), span->left, span->right);
            }
            encoder_->PutRow(row);
        }
    } else {
        // Nothing changed: a transparent pixel keeps the frame's time.
        encoder_->PutFrameHeader(settings_.delay, true, 0, 0, 1, 1);
        row.assign(1, Transparent);
        encoder_->PutRow(row);
    }
    shown_ = board;
    ++frames_;
}

std::string GifAnimation::FileBytes()
{
    int error = 0;
    const int outcome = EGifCloseFile(encoder_->gif, &error);
    encoder_->gif = nullptr;
    if (outcome == GIF_ERROR)
        FailEncoding(error);
    return std::move(encoder_->bytes);
}

std::optional<std::string> EncodeRunAnimation(BitBoard board, const Rule &rule, bool wrap, int generations,
                                              int every, const AnimationSettings &settings,
                                              const std::function<bool(int done, int frames)> &goOn)
{
    const BitStepper stepper = StepperOf(rule, wrap);
    GifAnimation animation(board.Width(), board.Height(), settings);
    const int frames = generations / every + 1;
    for (int frame = 0; frame < frames; ++frame) {
        for (int i = 0; frame > 0 && i < every; ++i)
            stepper.Step(board);
        animation.AddFrame(board);
        if (goOn && !goOn(frame + 1, frames))
            return std::nullopt;
    }
    return animation.FileBytes();
}
