/*
 * Keeps the floating texts in a std::list, so the pointers AddText and FindText hand out stay good
 * while other texts come and go. Update advances the texts and drops the finished ones, DrawLayer
 * draws those of one layer, and Sync writes the list or rebuilds it.
 */
#include "glintmoor/board/FloatingTextMgr.h"

#include "tovi/core/SyncStream.h"
#include "tovi/graphics/Graphics.h"

namespace Tovi {

FloatingTextMgr::FloatingTextMgr() = default;

FloatingTextMgr::~FloatingTextMgr() = default;

FloatingText* FloatingTextMgr::AddText() {
    FloatingText& text = texts.emplace_back();
    // Unsigned arithmetic lets the count wrap; 0 is stepped over, as it names no text.
    nextId = int32_t(uint32_t(nextId) + 1u);
    if (nextId == 0) nextId = 1;
    text.id = nextId;
    return &text;
}

FloatingText* FloatingTextMgr::FindText(int id) {
    for (FloatingText& text : texts)
        if (text.id == id) return &text;
    return nullptr;
}

void FloatingTextMgr::RemoveText(int id) {
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        if (it->id == id) {
            texts.erase(it);
            return;
        }
    }
}

void FloatingTextMgr::Update() {
    for (auto it = texts.begin(); it != texts.end();) {
        if (it->Update()) {
            ++it;
        } else {
            it = texts.erase(it);
        }
    }
}

void FloatingTextMgr::DrawLayer(Graphics& g, int layer) {
    // The texts change the font and colour of the context they draw with: a copy of it.
    Graphics local(g);
    for (FloatingText& text : texts)
        if (text.layer == layer) text.Draw(local);
}

void FloatingTextMgr::Clear() {
    texts.clear();
}

void FloatingTextMgr::Sync(SyncStream& stream) {
    stream.SyncInt32(nextId);
    if (stream.IsReading()) {
        // Loaded texts replace those present, so pointers handed out earlier are dead after a
        // read.
        texts.clear();
        for (int32_t i = 0, n = stream.SyncCount(0); i < n; ++i) texts.emplace_back().Sync(stream);
        return;
    }
    stream.SyncCount(texts.size());
    for (FloatingText& text : texts) text.Sync(stream);
}

}  // namespace Tovi
