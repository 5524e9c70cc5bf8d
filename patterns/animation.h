// An animated GIF of a run, encoded by giflib: each frame is the board drawn
// as the still export draws it (view/boardpicture.h): at `pixels` pixels a
// cell, grid lines where a cell has 4 pixels or more, cell (x, y)'s square
// from pixel (x * pixels, y * pixels), its grid line included, and a
// closing row and column of background, so a board of w x h cells is
// w * pixels + 1 by h * pixels + 1 pixels. Four colours: the background
// (the grid), dead cells, live cells, and a transparent one. After the
// first frame, each frame holds only the rectangle around the cells that
// changed since the frame before, the pixels of the cells that did not
// change transparent, drawn over the frame before: a glider's frames are a
// few squares each.
#pragma once

#include "engine/bitboard.h"
#include "patterns/rule.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct AnimationSettings {
    int pixels = 1;        // a cell's side in pixels, its grid line included
    int delay = 20;        // between two frames, in hundredths of a second (the
                           // window's interval at start-up)
    bool loop = true;      // plays again from the first frame, forever
};

// The colours of the frames, red, green and blue: those of the board view.
struct FrameColour {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};
constexpr FrameColour FrameBackground{230, 230, 230};
constexpr FrameColour FrameDead{255, 255, 255};
constexpr FrameColour FrameLive{0, 0, 0};

// The pixels a side of `cells` cells takes at `pixels` pixels a cell.
int AnimationSide(int cells, int pixels);

// The frames of a board of one size, collected in memory.
class GifAnimation {
public:
    // Throws FileError when giflib cannot start the file.
    GifAnimation(int width, int height, const AnimationSettings &settings);
    ~GifAnimation();
    GifAnimation(const GifAnimation &) = delete;
    GifAnimation &operator=(const GifAnimation &) = delete;

    // Adds the frame of `board`, which has the animation's size.
    void AddFrame(const BitBoard &board);
    int Frames() const { return frames_; }
    // Ends the file and gives its bytes; no frame may be added after.
    std::string FileBytes();

private:
    struct Encoder;

    int width_;
    int height_;
    AnimationSettings settings_;
    int frames_ = 0;
    BitBoard shown_; // the cells of the frame before
    std::unique_ptr<Encoder> encoder_;
};

// The animation of a run from `board` under `rule`: the frames of
// generations 0, every, 2 * every, ... up to `generations` (generations /
// every + 1 frames). `goOn`, when given, is told the frames done and the
// frames in all after each frame; when it returns false the run stops and
// nothing is returned.
std::optional<std::string> EncodeRunAnimation(BitBoard board, const Rule &rule, bool wrap, int generations,
                                              int every, const AnimationSettings &settings,
                                              const std::function<bool(int done, int frames)> &goOn = {});
