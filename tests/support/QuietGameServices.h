#pragma once
// The game's services as the play field sees them with no application around it: no board, no
// image cache, no resources, no window. Every service is answered here, explicitly; tests and
// benchmarks of the play field start from it and answer what they drive.
#include <functional>
#include <string>

#include "glintmoor/playfield/GameServices.h"

namespace ZuboTest {

class QuietGameServices : public Tovi::GameServices {
public:
    Tovi::Board* GetBoard() override { return nullptr; }
    Tovi::ImageMgr* GetImageMgr() override { return nullptr; }
    Tovi::PlayFieldImages* GetPlayFieldImages() override { return nullptr; }
    Tovi::Rect GetPlayFieldRect() override { return {}; }
    Tovi::Point GetMousePosition() override { return {}; }
    void SetTitle(const std::string&, const std::string&) override {}
    Tovi::Image* ResourceImage(std::string_view) override { return nullptr; }
    bool IsMainMenuShown() override { return false; }
    Tovi::Font* ResourceFont(std::string_view) override { return nullptr; }
    // No variables: the names are asked of ResourceImage and ResourceFont, which tests answer.
    Tovi::MemoryImage* const* ResourceImageVariable(std::string_view) override { return nullptr; }
    Tovi::Font* const* ResourceFontVariable(std::string_view) override { return nullptr; }
    int SoundId(std::string_view) override { return -1; }
    void PlayBoardSound(int, int, float, int, int, float) override {}
    void AddBoardShard(float, float, const std::function<int()>&) override {}
    void AddBoardObject(Tovi::PhysObj*) override {}
    void RemoveBoardObject(Tovi::PhysObj*) override {}
    int BoardUpdateCount() override { return 0; }
};

}  // namespace ZuboTest
