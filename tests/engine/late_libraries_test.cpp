// The libraries the desktop player opens at their first call (SDL_image, SDL_ttf, HarfBuzz, FriBidi,
// OpenAL Soft, EGL, GLES 2): none is loaded before one of its functions is called, the start-up's TTF_Init
// waits for the first font, and through the opened library a font draws text, a picture decodes to the
// plain reader's pixels, Arabic is found to be Arabic and laid out right to left, a sound device mixes, an
// EGL context clears to a colour read back through GLES. This test is linked as the player is
// (SOLVANE_OPEN_LATE); every other test links the libraries themselves.
#include "core/files.h"
#include "gles/egl_offscreen.h"
#include "openal/openal_backend.h"
#include "picture/picture_decoding.h"
#include "support/pack.h"

#include <SDL.h>
#include <GLES2/gl2.h>
#include <SDL_ttf.h>
#include <dlfcn.h>
#include <fribidi.h>
#include <gtest/gtest.h>
#include <hb.h>

namespace {

bool loaded(const char* soname) {
    void* handle = dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

constexpr const char* kTtf = "libSDL2_ttf-2.0.so.0";
constexpr const char* kImage = "libSDL2_image-2.0.so.0";
constexpr const char* kFriBidi = "libfribidi.so.0";
constexpr const char* kOpenAl = "libopenal.so.1";
constexpr const char* kEgl = "libEGL.so.1";
constexpr const char* kGles = "libGLESv2.so.2";

TEST(LateLibraries, EachOpensAtTheFirstCallOfOneOfItsFunctionsAndServesIt) {
    EXPECT_FALSE(loaded(kTtf));
    EXPECT_FALSE(loaded(kImage));
    EXPECT_FALSE(loaded(kFriBidi));

    ASSERT_EQ(TTF_Init(), 0);
    EXPECT_NE(TTF_WasInit(), 0);
    EXPECT_FALSE(loaded(kTtf)) << "TTF_Init waits for the first font";
    const auto font = eng::FileUtils::readFile(testsupport::packPath("xeranda.ttf"));
    ASSERT_TRUE(font) << "needs the generated asset pack";
    TTF_Font* f = TTF_OpenFontRW(SDL_RWFromConstMem(font->data(), int(font->size())), 1, 24);
    ASSERT_NE(f, nullptr) << SDL_GetError();
    EXPECT_TRUE(loaded(kTtf));
    EXPECT_GT(TTF_FontHeight(f), 0);
    SDL_Surface* text = TTF_RenderUTF8_Blended(f, "Solvane", SDL_Color{255, 255, 255, 255});
    ASSERT_NE(text, nullptr) << SDL_GetError();
    EXPECT_GT(text->w, 0);
    SDL_FreeSurface(text);
    TTF_CloseFont(f);

    // The general reader (SDL_image) against the plain one, on a picture of the pack.
    const auto png = eng::FileUtils::readFile(testsupport::packPath("play-button.png"));
    ASSERT_TRUE(png);
    const eng::Image general = eng::decodePictureInGeneral(png->data(), png->size());
    EXPECT_TRUE(loaded(kImage));
    const eng::Image plain = eng::decodePicture(*png);
    ASSERT_FALSE(general.empty());
    EXPECT_TRUE(general.rgba == plain.rgba);

    const char32_t alif = 0x627;
    EXPECT_EQ(hb_unicode_script(hb_unicode_funcs_get_default(), alif), HB_SCRIPT_ARABIC);
    const FriBidiChar word[] = {0x645, 0x631, 0x62d, 0x628, 0x627};
    FriBidiCharType types[5];
    FriBidiBracketType brackets[5];
    FriBidiLevel levels[5];
    fribidi_get_bidi_types(word, 5, types);
    fribidi_get_bracket_types(word, 5, types, brackets);
    FriBidiParType direction = FRIBIDI_PAR_ON;
    EXPECT_NE(fribidi_get_par_embedding_levels_ex(types, brackets, 5, &direction, levels), 0);
    EXPECT_TRUE(loaded(kFriBidi));
    for (FriBidiLevel level : levels) EXPECT_EQ(level, 1) << "right to left";
}

TEST(LateLibraries, OpenAlSoftOpensWithTheFirstSoundDeviceAndMixes) {
    EXPECT_FALSE(loaded(kOpenAl));
    std::string error;
    auto backend = eng::OpenAlBackend::openLoopback(44100, 2, error);
    ASSERT_NE(backend, nullptr) << error;
    EXPECT_TRUE(loaded(kOpenAl));
    std::vector<float> mixed(2 * 256, 1.0f);
    backend->render(mixed.data(), 256);
    for (float sample : mixed) EXPECT_EQ(sample, 0.0f) << "nothing plays yet: silence";
}

} // namespace

TEST(LateLibraries, EglAndGlesOpenWithTheFirstContextAndDraw) {
    EXPECT_FALSE(loaded(kEgl));
    EXPECT_FALSE(loaded(kGles));
    auto egl = eng::EglOffscreen::create(16, 16);
    ASSERT_NE(egl, nullptr) << "no EGL pbuffer context on this machine";
    EXPECT_TRUE(loaded(kEgl));
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    uint8_t pixel[4] = {};
    glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(loaded(kGles));
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 255);
}
