/*
 * Draws the mouse pointer through SDL in two ways: system shapes cached in one process-wide table,
 * and custom cursors built from text rows. MasksFromRows produces the bit planes that Create turns
 * into an SDL cursor, passed around as a plain pointer which the caller keeps and gives back to
 * Destroy. The table's cursors are freed by ReleaseAll instead.
 */
#include "tovi/platform/sdl/SystemCursor.h"

#include <SDL.h>

#include <cstring>

namespace Tovi::Platform {

namespace {

bool VideoRunning() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

SDL_SystemCursor SdlKind(SystemCursor::Kind kind) {
    switch (kind) {
        case SystemCursor::Kind::IBeam:
            return SDL_SYSTEM_CURSOR_IBEAM;
        case SystemCursor::Kind::No:
            return SDL_SYSTEM_CURSOR_NO;
        case SystemCursor::Kind::SizeAll:
            return SDL_SYSTEM_CURSOR_SIZEALL;
        case SystemCursor::Kind::SizeNESW:
            return SDL_SYSTEM_CURSOR_SIZENESW;
        case SystemCursor::Kind::SizeNS:
            return SDL_SYSTEM_CURSOR_SIZENS;
        case SystemCursor::Kind::SizeNWSE:
            return SDL_SYSTEM_CURSOR_SIZENWSE;
        case SystemCursor::Kind::SizeWE:
            return SDL_SYSTEM_CURSOR_SIZEWE;
        case SystemCursor::Kind::Wait:
            return SDL_SYSTEM_CURSOR_WAIT;
        case SystemCursor::Kind::Arrow:
            break;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}

// One cursor of each system kind for the run, made on first use.
SDL_Cursor* gSystemCursors[SDL_NUM_SYSTEM_CURSORS] = {};

}  // namespace

SystemCursor::Masks SystemCursor::MasksFromRows(const char* const* rows, int rowCount, int firstRow) {
    Masks m;
    for (int r = 0; r < rowCount; ++r) {
        int y = firstRow + r;
        // Rows above or below the 32-row cell are skipped, as are null ones, so firstRow may be
        // negative.
        if (y < 0 || y >= kSize || !rows[r]) continue;
        size_t length = std::strlen(rows[r]);
        for (int x = 0; x < kSize && size_t(x) < length; ++x) {
            // For x = 10, y = 3 the bit is 0x80 >> 2 = 0x20 in byte 3 * 4 + 1 = 13.
            uint8_t bit = uint8_t(0x80 >> (x % 8));
            int at = y * (kSize / 8) + x / 8;
            if (rows[r][x] == '#') {
                // SDL reads data 1 with mask 1 as black, data 0 with mask 1 as white, and both 0
                // as transparent.
                m.data[at] |= bit;
                m.mask[at] |= bit;
            } else if (rows[r][x] == 'o') {
                m.mask[at] |= bit;
            }
        }
    }
    return m;
}

void* SystemCursor::Create(const Masks& masks, int hotX, int hotY) {
    if (!VideoRunning()) return nullptr;
    return SDL_CreateCursor(masks.data, masks.mask, kSize, kSize, hotX, hotY);
}

void SystemCursor::Destroy(void* cursor) {
    if (cursor && VideoRunning()) SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor));
}

void SystemCursor::Show(Kind kind) {
    if (!VideoRunning()) return;
    SDL_SystemCursor id = SdlKind(kind);
    // A failed creation leaves the slot null, so the next call tries again; meanwhile the previous
    // shape stays.
    if (!gSystemCursors[id]) gSystemCursors[id] = SDL_CreateSystemCursor(id);
    if (gSystemCursors[id]) SDL_SetCursor(gSystemCursors[id]);
    SDL_ShowCursor(SDL_ENABLE);
}

void SystemCursor::Show(void* cursor) {
    if (!VideoRunning()) return;
    // A null cursor keeps the current shape and only makes it visible.
    if (cursor) SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
    SDL_ShowCursor(SDL_ENABLE);
}

void SystemCursor::ReleaseAll() {
    for (SDL_Cursor*& cursor : gSystemCursors) {
        if (cursor && VideoRunning()) SDL_FreeCursor(cursor);
        // Cleared even when video has stopped, so a later Show makes a new cursor and never uses
        // an old pointer.
        cursor = nullptr;
    }
}

void SystemCursor::Hide() {
    if (VideoRunning()) SDL_ShowCursor(SDL_DISABLE);
}

}  // namespace Tovi::Platform
