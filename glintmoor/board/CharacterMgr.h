#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "glintmoor/playfield/ImageMgr.h"
#include "tovi/core/DataFileParser.h"
#include "tovi/graphics/Rect.h"

namespace Tovi {

class Board;
class Graphics;
class Image;
class MemoryImage;
class SyncStream;

// One frame of a character's figure: where it is cut from the figure strip, its face layer (the
// part drawn over the pupils) in the character's composite image, the pupil mask the pupils move
// in, and its eye centres. A new frame is all zero.
struct CharacterFrame {
    struct IntPair {
        int32_t x = 0, y = 0;
    };
    struct FloatPair {
        float x = 0, y = 0;
    };
    Image* image = nullptr;
    MemoryImage* composite = nullptr;
    MemoryImage* pupilMask = nullptr;
    Rect sourceRect;
    Rect compositeRect;
    Rect pupilMaskRect;
    Rect trimRect;
    IntPair trimOffset;
    IntPair pupilMaskOffset;
    // Relative to the frame's top-left corner; an eye whose x is negative does not exist.
    FloatPair eye1, eye2;
    IntPair offset;
};

// A character: name, description, tips, power kind and the frames of its figure, ordered from
// looking left to looking right.
struct CharacterRecord {
    std::vector<CharacterFrame> frames;
    std::vector<std::string> tips;
    int32_t currentFrame = 0;
    Image* pupilImage1 = nullptr;
    Image* pupilImage2 = nullptr;
    std::string name = "Name";
    std::string description;
    float x = 0, y = 0;
    int32_t power = 1;
    int32_t tweenSpeed = 6;
    int32_t turnLine = 50;
    bool turnedLeft = true;
};

// The characters of "characters/characters.cfg", owned by the application and shared by every
// board, and the figure of the current one behind the launcher: it looks at the ball, the rules'
// point of interest or the mouse, turns through its frames, glows while a power runs, and comes
// with the launcher and the power banner it draws.
class CharacterMgr {
public:
    // Reports a table error to the player (the application's fatal-error report).
    using ErrorReport = std::function<void(const std::string& text)>;

    static constexpr const char* kTablePath = "characters/characters.cfg";
    // The box at the top of the board, behind the launcher, that the figure is drawn in (screen
    // pixels).
    static Rect FigureBox() { return Rect(352, 24, 91, 88); }

    // Images are loaded through loader (files on disk when none is given); the figures' pictures
    // of a table are decoded ahead, files on a few threads at once, a given loader's in turn.
    explicit CharacterMgr(ImageMgr::Loader loader = nullptr);
    CharacterMgr(const CharacterMgr&) = delete;
    CharacterMgr& operator=(const CharacterMgr&) = delete;
    virtual ~CharacterMgr();

    void SetFileReader(DataFileParser::FileReader reader) { fileReader = std::move(reader); }
    void SetErrorReport(ErrorReport report) { errorReport = std::move(report); }

    // Makes the blank pupil image, then reads the table at kTablePath.
    void LoadCharacters();
    // Reads a table; on an error, reports "Character error: " and the parser's text and keeps one
    // fallback character without frames. Returns the error text ("" when the table was read).
    std::string ParseCharacters(const std::string& path);
    // Clears the flashes and the glow; with clearAll also the records and their images.
    void Reset(bool clearAll);

    // The records. Wrapped indexes count back from the end for negative values.
    int Count() const { return int(characters.size()); }
    void SelectCharacter(int index);
    CharacterRecord* GetRecord(int index);
    CharacterRecord* GetRecordWrapped(int index);
    std::string GetName(int index);
    std::string GetDescription(int index);
    // Tip n modulo the tip count (n taken as unsigned).
    std::string GetTip(int index, int n);
    // The place of the character named name (letter case ignored), or -1.
    int IndexOfName(const std::string& name) const;

    // The characters block of the board state.
    void Sync(SyncStream& stream);

    // ---- The figure, from the board's logic steps ----
    // A step that does not run (paused, or waiting after a replay jump): a figure caught in a
    // middle frame settles on the end it was turning to.
    virtual void PauseStep();
    // Chooses the look-at point; each whole logic step (force false) and at the board's reset
    // (force true).
    virtual void Update(Board* board, bool force = false);
    // The per-step animation after Update: counters, the glow, the pupils and the turning.
    virtual void AnimationTick();
    // A slow-motion partial step: only the turn delay runs.
    virtual void PartialStep();
    // Places the pupils and, unless a turn is waiting, turns the body one frame.
    void UpdateFigure(bool snap);
    void RefreshFigure() { UpdateFigure(true); }
    virtual void SetPowerGlow(bool on) { glowOn = on; }
    // The banner blinks for n times 40 steps.
    void StartPowerFlash(int n) { powerFlash = n * 40 - 1; }
    void StartCountFlash();

    // ---- Drawing, from the board's paint ----
    // The launcher picture for a stage colour (0-9): two rows, the normal and the lit cannon.
    void BuildShooterImage(int theme);
    // The launcher: back plate, orb, cannon, loaded ball and cover; first the power state.
    virtual void DrawField(Graphics& fieldG, Graphics& g, Board* board);
    // The figure in its box behind the launcher.
    virtual void DrawBoard(Graphics& g, Board* board);
    // The banner shows lit: the power can be used and no blinking hides it (ZenShot and Fireball
    // blink all the while, 30 steps lit and 30 not).
    bool BannerLit() const;
    // The counter's number shows: not blinked off after a change.
    bool CounterShown() const;
    // The counter of a player as shown (at most 99); empty while there is none.
    std::string CounterText(int player) const;
    // The power banner and counter, over the in-game display.
    virtual void DrawTop(Graphics& fieldG, Graphics& g, Board* board);

    // The power state of the current player: the counter shown (-1 none) and whether the power can
    // be used now. Counts changes make the counter blink (not the first count after a reset).
    void UpdatePowerState(Board* board);

    // The figure's top-left corner on the screen for the current frame; false without one.
    bool FrameCorner(float& left, float& top) const;
    // Whether lookAt lies at or over the figure (its pupils then stay centred).
    bool IsLookInside() const;

    ImageMgr* imageCache;
    MemoryImage* blankImage = nullptr;
    MemoryImage* shooterImage = nullptr;
    std::vector<CharacterRecord> characters;
    int32_t current = 0;
    int32_t eyesPending = 0;
    int32_t eyesFrames = 0;
    int32_t turnDelay = 0;
    int32_t countFlash = 0;
    int32_t powerFlash = 0;
    int32_t lastPowerCount[2] = {-2, -2};
    int32_t tick = 0;
    bool powerAvailable = false;
    bool glowOn = false;
    float glowLevel = 0;
    CharacterFrame::FloatPair pupilTarget[2];
    CharacterFrame::FloatPair pupil[2];
    CharacterFrame::FloatPair lookAt;
    bool lookInside = true;
    int32_t originX = 400, originY = 70;
    bool drawnThisFrame = false;

private:
    void ReadKey(DataFileParser& parser, CharacterRecord& record, bool inGroup);
    void ReadImageKey(DataFileParser& parser, CharacterRecord& record);
    void ReadEyesKey(DataFileParser& parser, CharacterRecord& record);
    CharacterFrame* PendingFrame(CharacterRecord& record) const;
    MemoryImage* LoadImage(const std::string& path);
    // The figure strips and masks the table names, decoded on a few threads of their own while
    // the table is read; LoadImage takes each from here (waiting while it is decoded).
    std::map<std::string, std::future<std::unique_ptr<MemoryImage>>>* picturesAhead = nullptr;
    void ComputePupil(const CharacterRecord& record, const CharacterFrame& frame, int eye, float left,
                      float top);
    CharacterRecord* CurrentRecord();
    const CharacterFrame* CurrentFrame() const;

    // Files are decoded on threads of their own; a given loader's images are cheap to make.
    const bool decodeOnThreads;
    ImageMgr::Loader loader;
    DataFileParser::FileReader fileReader;
    ErrorReport errorReport;
    bool turning = false;
    // The stage colour the launcher picture was last built for.
    int shooterTheme = 0;
};

}  // namespace Tovi
