#pragma once

#include <map>
#include <string>

#include "artgen/ArtEntry.h"

struct SDL_Surface;
struct SDL_Rect;
typedef struct _TTF_Font TTF_Font;

namespace artgen {

// Writes labels onto surfaces with one TrueType font, sized to fit their box. Without a usable
// font (logged once at construction) it writes nothing. Owns its opened sizes. One thread.
class LabelFont {
public:
    explicit LabelFont(const std::string& fontPath);
    ~LabelFont();
    LabelFont(const LabelFont&) = delete;
    LabelFont& operator=(const LabelFont&) = delete;

    bool usable() const { return usable_; }
    // Centres `text` in `box` of `target` on one line, or on two split at a space or '_' when one
    // line would come out too small, with a one-step shadow in `shadow`.
    void draw(SDL_Surface* target, const SDL_Rect& box, const std::string& text, const Rgba& color,
              const Rgba& shadow);

private:
    TTF_Font* fontOfSize(int points);
    // The largest size, at most `maxPoints`, at which `text` is at most `width` pixels wide.
    int fittingSize(const std::string& text, int width, int maxPoints);
    void drawLine(SDL_Surface* target, const SDL_Rect& box, const std::string& text, int points,
                  const Rgba& color, const Rgba& shadow);

    std::string path_;
    bool usable_ = false;
    std::map<int, TTF_Font*> sizes_;
};

}  // namespace artgen
