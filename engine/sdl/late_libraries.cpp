// The functions the engine calls in SDL_image, SDL_ttf, HarfBuzz, FriBidi, OpenAL Soft, EGL and OpenGL ES
// 2.0, defined here for a program that opens those libraries at their first call instead of linking them
// (the desktop player): a headless software run that draws no text, decodes no JPEG and opens no sound
// device never loads them, nor the libraries behind them (FreeType, libtiff, libwebp, GLib, sndio, GLVND's
// dispatch, ...), which cost the process's start several milliseconds of the dynamic loader's time and
// the libraries' constructors. Each function has the declaration of the library's own header, so a
// signature that drifts from the library's fails to compile. A library that cannot be opened is one log
// line; its functions then fail as the library's would (a null picture, no font, unknown scripts, no
// sound device).
#include "core/log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <dlfcn.h>
#include <fribidi.h>
#include <hb.h>
#include <atomic>
#include <mutex>

namespace {

// One row of the table below. The soname goes to dlopen and into SDL's error text, while the other
// string only ends the log lines about a library or function that is not there.
struct Library {
    const char* soname;  // the name the library is installed under (its package's runtime file)
    const char* without; // what is lost without it, for the log line
};

// Each value indexes kLibrary as well as the once flags and handles in symbol(), so the order here
// must be the order of the table. kLibraries stays last: it is the count that sizes those arrays,
// not a library.
enum LibraryId { kImage, kTtf, kHarfBuzz, kFriBidi, kOpenAl, kEgl, kGles, kLibraries };

// A new library needs its row at the same position as its LibraryId. A row left out would still
// compile, with a null soname, and dlopen(nullptr) answers with the program itself, where a lookup
// could find the functions of this very file instead of a library's.
constexpr Library kLibrary[kLibraries] = {
    {"libSDL2_image-2.0.so.0", "JPEG and unusual PNG pictures stay empty"},
    {"libSDL2_ttf-2.0.so.0", "no text is drawn"},
    {"libharfbuzz.so.0", "text is laid out without its scripts"},
    {"libfribidi.so.0", "right-to-left text keeps its stored order"},
    {"libopenal.so.1", "no sound device opens; the sounds play on the null backend"},
    {"libEGL.so.1", "no EGL display; the GLES device cannot start"},
    {"libGLESv2.so.2", "the GLES device draws nothing"},
};

// The start-up's IMG_Init and TTF_Init wait for their library: asked for before it is open, they are
// made once it is, before any other of its functions runs (decoding workers included).
std::atomic<int> imageFlagsAsked{0};
// A count and not a flag, because SDL_ttf counts its initialisations: three calls to TTF_Init
// before the first font become three calls in the library. Atomic, since the thread that opens the
// library need not be the one that asked.
std::atomic<int> ttfInitsAsked{0};

// Runs inside symbol()'s call_once, so other threads calling into the same library wait until it
// is done. It looks the init function up with dlsym on the handle it is given: going through
// symbol() would enter the same once flag again and deadlock, and a plain IMG_Init or TTF_Init
// call would reach the definitions below, which only take note.
void initialiseAsAsked(LibraryId id, void* handle) {
    // Zero means that no format was asked for before the library opened, and the library's
    // IMG_Init is then left uncalled.
    if (id == kImage && imageFlagsAsked != 0)
        if (auto init = reinterpret_cast<decltype(&IMG_Init)>(dlsym(handle, "IMG_Init")))
            init(imageFlagsAsked);
    // Repeats the calls that were counted. With ttfInitsAsked at 2 the loop runs for i = 2 and i =
    // 1, and each failure gets its own warning; the count is not lowered, so TTF_WasInit still
    // answers 2.
    if (id == kTtf)
        if (auto init = reinterpret_cast<decltype(&TTF_Init)>(dlsym(handle, "TTF_Init")))
            for (int i = ttfInitsAsked; i > 0; --i)
                if (init() != 0) ENG_WARN("fonts unavailable: %s", SDL_GetError());
}

// The library's own function of that name, or null when the library (or the function) is not there.
// Each library is opened once, by the first of its functions called (on any thread).
void* symbol(LibraryId id, const char* name) {
    // One flag per library, so opening a slow one on one thread does not hold up the first call
    // into another.
    static std::once_flag once[kLibraries];
    // Written only inside call_once and read after it, which orders the write before the read on
    // any thread without a further lock. The handles are not closed again, so the function
    // pointers that the callers keep in their statics stay valid.
    static void* handles[kLibraries] = {};
    const Library& lib = kLibrary[id];
    // A failed open spends the flag as well: the library is not tried again in this process, and
    // later lookups in it find the null handle.
    std::call_once(once[id], [&] {
        // RTLD_NOW resolves the library's own undefined functions here, so an unusable
        // installation fails at this line, where it is logged, and not in the middle of a later
        // call. RTLD_LOCAL keeps its symbols out of the lookups of libraries opened afterwards.
        handles[id] = dlopen(lib.soname, RTLD_NOW | RTLD_LOCAL);
        if (!handles[id])
            ENG_ERROR("%s cannot be loaded (%s): %s", lib.soname, dlerror(), lib.without);
        else
            initialiseAsAsked(id, handles[id]);
    });
    // The search goes through the library's handle, not the whole program, because the program
    // defines a function of the same name: finding that one would make the wrapper call itself.
    void* fn = handles[id] ? dlsym(handles[id], name) : nullptr;
    // Only for a library that did open. When it did not, its single line was logged above, and
    // this keeps each further function from adding another: without OpenAL, alcOpenDevice logs and
    // a following alcGetString is silent.
    if (handles[id] && !fn) ENG_ERROR("%s has no %s: %s", lib.soname, name, lib.without);
    return fn;
}

// SDL_SetError returns -1, the failure value of the SDL_ttf functions that use this as their
// fallback. Inside SOLVANE_FORWARD the fallback sits in the unchosen half of a conditional when
// the library is there, so the error text is set only when the call really fails.
int unavailable(LibraryId id) {
    return SDL_SetError("%s is not available", kLibrary[id].soname);
}

} // namespace

// Resolved once, at the function's first call.
#define SOLVANE_LATE(lib, name) static const auto real = reinterpret_cast<decltype(&name)>(symbol(lib, #name))
// The library's answer, or `fallback` without the library.
#define SOLVANE_FORWARD(lib, name, fallback, ...)                                                            \
    SOLVANE_LATE(lib, name);                                                                                 \
    return real ? real(__VA_ARGS__) : fallback
// The same for a function that gives nothing: without the library it does nothing.
#define SOLVANE_FORWARD_VOID(lib, name, ...)                                                                 \
    SOLVANE_LATE(lib, name);                                                                                 \
    if (real) real(__VA_ARGS__)

// ---- SDL_image -------------------------------------------------------------------------------------------

// Noted for when the library opens; the formats asked for count as ready (a failure shows at the first
// picture, as a null one).
int IMG_Init(int flags) {
    // Flags add up over several calls: IMG_INIT_JPG (1) and then IMG_INIT_PNG (2) leave 3, and the
    // library gets them in one call. Returning the flags unchanged satisfies a caller that
    // compares the answer with what it asked for.
    imageFlagsAsked |= flags;
    return flags;
}

// The pattern of the functions that need more than a fallback value: SOLVANE_LATE declares the
// static `real`, filled on the first call and kept even when null, so a failed lookup is not
// repeated. The stream stays the caller's with or without the library, so it is not closed here.
SDL_Surface* IMG_LoadPNG_RW(SDL_RWops* src) {
    SOLVANE_LATE(kImage, IMG_LoadPNG_RW);
    if (real) return real(src);
    unavailable(kImage);
    return nullptr;
}

// Resolved separately from the PNG loader, but both share one once flag, so whichever is called
// first opens SDL_image and applies the noted flags.
SDL_Surface* IMG_LoadJPG_RW(SDL_RWops* src) {
    SOLVANE_LATE(kImage, IMG_LoadJPG_RW);
    if (real) return real(src);
    unavailable(kImage);
    return nullptr;
}

// ---- SDL_ttf (a font exists only where the library does: the font's functions always find it) ------------

// Noted for when the library opens (its first font); a failure there is a log line and no font.
int TTF_Init(void) {
    // Answers success without opening anything; a program that initialises fonts and then draws no
    // text does not load the library for it.
    ++ttfInitsAsked;
    return 0;
}

// Answers from the count alone, so asking does not open the library. It tells how often TTF_Init
// was called here, not whether the library's own initialisation succeeded.
int TTF_WasInit(void) {
    return ttfInitsAsked;
}

// Usually the call that opens SDL_ttf, and with it makes the TTF_Init calls noted so far, before
// the font itself is read.
TTF_Font* TTF_OpenFontRW(SDL_RWops* src, int freesrc, int ptsize) {
    SOLVANE_LATE(kTtf, TTF_OpenFontRW);
    if (real) return real(src, freesrc, ptsize);
    // A nonzero freesrc hands the stream over even when opening fails, so it has to be closed here
    // or it would leak. Closing comes before the error is set, so an error from closing cannot
    // replace the message the caller reads.
    if (freesrc && src) SDL_RWclose(src);
    unavailable(kTtf);
    return nullptr;
}

void TTF_CloseFont(TTF_Font* font) {
    SOLVANE_FORWARD_VOID(kTtf, TTF_CloseFont, font);
}

int TTF_FontAscent(const TTF_Font* font) {
    SOLVANE_FORWARD(kTtf, TTF_FontAscent, 0, font);
}

int TTF_FontHeight(const TTF_Font* font) {
    SOLVANE_FORWARD(kTtf, TTF_FontHeight, 0, font);
}

// Zero is SDL_ttf's answer for a character the font does not have.
int TTF_GlyphIsProvided32(TTF_Font* font, Uint32 ch) {
    SOLVANE_FORWARD(kTtf, TTF_GlyphIsProvided32, 0, font, ch);
}

// The fallback is -1 with SDL's error set, and the five output values are then left as the caller
// had them, so the return value must be checked before they are used.
int TTF_GlyphMetrics32(TTF_Font* font, Uint32 ch, int* minx, int* maxx, int* miny, int* maxy, int* advance) {
    SOLVANE_FORWARD(kTtf, TTF_GlyphMetrics32, unavailable(kTtf), font, ch, minx, maxx, miny, maxy, advance);
}

// Written out instead of using SOLVANE_FORWARD because unavailable() gives an int, while the
// failure here is a null surface with the error set beside it. On success the caller owns the
// surface.
SDL_Surface* TTF_RenderUTF8_Blended(TTF_Font* font, const char* text, SDL_Color fg) {
    SOLVANE_LATE(kTtf, TTF_RenderUTF8_Blended);
    if (real) return real(font, text, fg);
    unavailable(kTtf);
    return nullptr;
}

// Fails with -1 rather than pretending that the direction was taken, as the script name below
// does.
int TTF_SetFontDirection(TTF_Font* font, TTF_Direction direction) {
    SOLVANE_FORWARD(kTtf, TTF_SetFontDirection, unavailable(kTtf), font, direction);
}

int TTF_SetFontScriptName(TTF_Font* font, const char* script) {
    SOLVANE_FORWARD(kTtf, TTF_SetFontScriptName, unavailable(kTtf), font, script);
}

// ---- HarfBuzz's Unicode tables ---------------------------------------------------------------------------

hb_unicode_funcs_t* hb_unicode_funcs_get_default(void) {
    SOLVANE_FORWARD(kHarfBuzz, hb_unicode_funcs_get_default, nullptr);
}

// The null that hb_unicode_funcs_get_default gives without the library can be passed on here: the
// fallback does not look at ufuncs, and both functions depend on the same handle.
hb_script_t hb_unicode_script(hb_unicode_funcs_t* ufuncs, hb_codepoint_t unicode) {
    SOLVANE_FORWARD(kHarfBuzz, hb_unicode_script, HB_SCRIPT_UNKNOWN, ufuncs, unicode);
}

// Without the tables each character counts as a letter, digits, spaces and combining marks
// included, so code that treats a category specially finds nothing to treat.
hb_unicode_general_category_t hb_unicode_general_category(hb_unicode_funcs_t* ufuncs,
                                                          hb_codepoint_t unicode) {
    SOLVANE_FORWARD(kHarfBuzz, hb_unicode_general_category, HB_UNICODE_GENERAL_CATEGORY_OTHER_LETTER, ufuncs,
                    unicode);
}

// HB_TAG_NONE is the zero tag, which spells no script name.
hb_tag_t hb_script_to_iso15924_tag(hb_script_t script) {
    SOLVANE_FORWARD(kHarfBuzz, hb_script_to_iso15924_tag, HB_TAG_NONE, script);
}

// ---- FriBidi (without it every character is left to right at level 0) -----------------------------------

void fribidi_get_bidi_types(const FriBidiChar* str, const FriBidiStrIndex len, FriBidiCharType* btypes) {
    // Unlike most functions here, this one has to do some work without its library: the caller
    // passes an array to be filled and reads it afterwards, so a plain return would leave it
    // unset. For "abc" three entries become left to right; a len of 0 writes nothing.
    SOLVANE_LATE(kFriBidi, fribidi_get_bidi_types);
    if (real) return real(str, len, btypes);
    for (FriBidiStrIndex i = 0; i < len; ++i) btypes[i] = FRIBIDI_TYPE_LTR;
}

// Fills the array for the same reason as the types above. With no character marked as a bracket
// there are no pairs to match.
void fribidi_get_bracket_types(const FriBidiChar* str, const FriBidiStrIndex len,
                               const FriBidiCharType* types, FriBidiBracketType* btypes) {
    SOLVANE_LATE(kFriBidi, fribidi_get_bracket_types);
    if (real) return real(str, len, types, btypes);
    for (FriBidiStrIndex i = 0; i < len; ++i) btypes[i] = FRIBIDI_NO_BRACKET;
}

// FriBidi returns the highest level plus one, and 0 for failure, so the fallback reads as a failed
// run and not as a paragraph of level 0. In that case neither embedding_levels nor pbase_dir is
// written, and the caller has to go by the return value.
FriBidiLevel fribidi_get_par_embedding_levels_ex(const FriBidiCharType* bidi_types,
                                                 const FriBidiBracketType* bracket_types,
                                                 const FriBidiStrIndex len, FriBidiParType* pbase_dir,
                                                 FriBidiLevel* embedding_levels) {
    SOLVANE_FORWARD(kFriBidi, fribidi_get_par_embedding_levels_ex, 0, bidi_types, bracket_types, len,
                    pbase_dir, embedding_levels);
}

// ---- OpenAL Soft (without it no device opens, so the rest is never reached with a device) ---------------

ALCdevice* alcOpenDevice(const ALCchar* devicename) {
    // A null device is also OpenAL's own answer when none can be opened, so callers need only one
    // failure path for both cases.
    SOLVANE_FORWARD(kOpenAl, alcOpenDevice, nullptr, devicename);
}

ALCdevice* alcLoopbackOpenDeviceSOFT(const ALCchar* deviceName) {
    SOLVANE_FORWARD(kOpenAl, alcLoopbackOpenDeviceSOFT, nullptr, deviceName);
}

ALCboolean alcCloseDevice(ALCdevice* device) {
    SOLVANE_FORWARD(kOpenAl, alcCloseDevice, ALC_FALSE, device);
}

// May be asked with a null device before any is opened, and this alone is enough to load the
// library. Without it no extension is reported, which keeps callers away from the loopback and
// pause functions.
ALCboolean alcIsExtensionPresent(ALCdevice* device, const ALCchar* extname) {
    SOLVANE_FORWARD(kOpenAl, alcIsExtensionPresent, ALC_FALSE, device, extname);
}

const ALCchar* alcGetString(ALCdevice* device, ALCenum param) {
    SOLVANE_FORWARD(kOpenAl, alcGetString, nullptr, device, param);
}

// Without the library values is not written, so a caller that reads it regardless must have set it
// first.
void alcGetIntegerv(ALCdevice* device, ALCenum param, ALCsizei size, ALCint* values) {
    SOLVANE_FORWARD_VOID(kOpenAl, alcGetIntegerv, device, param, size, values);
}

ALCboolean alcIsRenderFormatSupportedSOFT(ALCdevice* device, ALCsizei freq, ALCenum channels, ALCenum type) {
    SOLVANE_FORWARD(kOpenAl, alcIsRenderFormatSupportedSOFT, ALC_FALSE, device, freq, channels, type);
}

// The buffer is left untouched without the library, not filled with silence.
void alcRenderSamplesSOFT(ALCdevice* device, ALCvoid* buffer, ALCsizei samples) {
    SOLVANE_FORWARD_VOID(kOpenAl, alcRenderSamplesSOFT, device, buffer, samples);
}

void alcDevicePauseSOFT(ALCdevice* device) {
    SOLVANE_FORWARD_VOID(kOpenAl, alcDevicePauseSOFT, device);
}

void alcDeviceResumeSOFT(ALCdevice* device) {
    SOLVANE_FORWARD_VOID(kOpenAl, alcDeviceResumeSOFT, device);
}

ALCcontext* alcCreateContext(ALCdevice* device, const ALCint* attrlist) {
    SOLVANE_FORWARD(kOpenAl, alcCreateContext, nullptr, device, attrlist);
}

ALCboolean alcMakeContextCurrent(ALCcontext* context) {
    SOLVANE_FORWARD(kOpenAl, alcMakeContextCurrent, ALC_FALSE, context);
}

void alcDestroyContext(ALCcontext* context) {
    SOLVANE_FORWARD_VOID(kOpenAl, alcDestroyContext, context);
}

// Null is what OpenAL gives when no context is current. Even this question opens the library if it
// is the first call into it.
ALCcontext* alcGetCurrentContext(void) {
    SOLVANE_FORWARD(kOpenAl, alcGetCurrentContext, nullptr);
}

// No error is reported without the library, although the other calls did nothing. A caller learns
// of the missing library from the null device, not from here.
ALenum alGetError(void) {
    SOLVANE_FORWARD(kOpenAl, alGetError, AL_NO_ERROR);
}

// An empty string and not null, so the result can be printed or compared directly; alcGetString
// above does give null.
const ALchar* alGetString(ALenum param) {
    SOLVANE_FORWARD(kOpenAl, alGetString, "", param);
}

// The ids are not written without the library; they keep whatever the caller's array held.
void alGenSources(ALsizei n, ALuint* sources) {
    SOLVANE_FORWARD_VOID(kOpenAl, alGenSources, n, sources);
}

void alDeleteSources(ALsizei n, const ALuint* sources) {
    SOLVANE_FORWARD_VOID(kOpenAl, alDeleteSources, n, sources);
}

void alSourcef(ALuint source, ALenum param, ALfloat value) {
    SOLVANE_FORWARD_VOID(kOpenAl, alSourcef, source, param, value);
}

void alSource3f(ALuint source, ALenum param, ALfloat value1, ALfloat value2, ALfloat value3) {
    SOLVANE_FORWARD_VOID(kOpenAl, alSource3f, source, param, value1, value2, value3);
}

void alSourcei(ALuint source, ALenum param, ALint value) {
    SOLVANE_FORWARD_VOID(kOpenAl, alSourcei, source, param, value);
}

// The value is left as it was without the library, so a loop that waits for a source state must
// not rely on this call alone to end it.
void alGetSourcei(ALuint source, ALenum param, ALint* value) {
    SOLVANE_FORWARD_VOID(kOpenAl, alGetSourcei, source, param, value);
}

void alSourcePlay(ALuint source) {
    SOLVANE_FORWARD_VOID(kOpenAl, alSourcePlay, source);
}

void alSourceStop(ALuint source) {
    SOLVANE_FORWARD_VOID(kOpenAl, alSourceStop, source);
}

void alSourceRewind(ALuint source) {
    SOLVANE_FORWARD_VOID(kOpenAl, alSourceRewind, source);
}

void alSourcePause(ALuint source) {
    SOLVANE_FORWARD_VOID(kOpenAl, alSourcePause, source);
}

void alSourceQueueBuffers(ALuint source, ALsizei nb, const ALuint* buffers) {
    SOLVANE_FORWARD_VOID(kOpenAl, alSourceQueueBuffers, source, nb, buffers);
}

// The ids of the unqueued buffers come back through the array, which stays unchanged without the
// library.
void alSourceUnqueueBuffers(ALuint source, ALsizei nb, ALuint* buffers) {
    SOLVANE_FORWARD_VOID(kOpenAl, alSourceUnqueueBuffers, source, nb, buffers);
}

void alGenBuffers(ALsizei n, ALuint* buffers) {
    SOLVANE_FORWARD_VOID(kOpenAl, alGenBuffers, n, buffers);
}

void alDeleteBuffers(ALsizei n, const ALuint* buffers) {
    SOLVANE_FORWARD_VOID(kOpenAl, alDeleteBuffers, n, buffers);
}

void alBufferData(ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei freq) {
    SOLVANE_FORWARD_VOID(kOpenAl, alBufferData, buffer, format, data, size, freq);
}

// ---- EGL (without it there is no display, so no context and no GLES device) -----------------------------

EGLBoolean eglBindAPI(EGLenum api) {
    SOLVANE_FORWARD(kEgl, eglBindAPI, EGL_FALSE, api);
}

EGLBoolean eglChooseConfig(EGLDisplay dpy, const EGLint* attrib_list, EGLConfig* configs, EGLint config_size,
                           EGLint* num_config) {
    SOLVANE_FORWARD(kEgl, eglChooseConfig, EGL_FALSE, dpy, attrib_list, configs, config_size, num_config);
}

EGLContext eglCreateContext(EGLDisplay dpy, EGLConfig config, EGLContext share_context,
                            const EGLint* attrib_list) {
    SOLVANE_FORWARD(kEgl, eglCreateContext, EGL_NO_CONTEXT, dpy, config, share_context, attrib_list);
}

EGLSurface eglCreatePbufferSurface(EGLDisplay dpy, EGLConfig config, const EGLint* attrib_list) {
    SOLVANE_FORWARD(kEgl, eglCreatePbufferSurface, EGL_NO_SURFACE, dpy, config, attrib_list);
}

EGLBoolean eglDestroyContext(EGLDisplay dpy, EGLContext ctx) {
    SOLVANE_FORWARD(kEgl, eglDestroyContext, EGL_FALSE, dpy, ctx);
}

EGLBoolean eglDestroySurface(EGLDisplay dpy, EGLSurface surface) {
    SOLVANE_FORWARD(kEgl, eglDestroySurface, EGL_FALSE, dpy, surface);
}

EGLContext eglGetCurrentContext(void) {
    SOLVANE_FORWARD(kEgl, eglGetCurrentContext, EGL_NO_CONTEXT);
}

// The start of the EGL path: the display it gives is what the functions here taking one depend on,
// and EGL_NO_DISPLAY ends a device's start before those are needed.
EGLDisplay eglGetDisplay(EGLNativeDisplayType display_id) {
    SOLVANE_FORWARD(kEgl, eglGetDisplay, EGL_NO_DISPLAY, display_id);
}

// Not EGL_SUCCESS, so a caller that logs the reason after a failed call gets an error code that
// fits the missing library.
EGLint eglGetError(void) {
    SOLVANE_FORWARD(kEgl, eglGetError, EGL_NOT_INITIALIZED);
}

// Null is also EGL's way to say that a function is unknown, so a caller that checks for it needs
// nothing more. The pointers given come from the driver side directly and do not pass through the
// wrappers in this file.
__eglMustCastToProperFunctionPointerType eglGetProcAddress(const char* procname) {
    SOLVANE_FORWARD(kEgl, eglGetProcAddress, nullptr, procname);
}

// With EGL_FALSE the version numbers are not written.
EGLBoolean eglInitialize(EGLDisplay dpy, EGLint* major, EGLint* minor) {
    SOLVANE_FORWARD(kEgl, eglInitialize, EGL_FALSE, dpy, major, minor);
}

EGLBoolean eglMakeCurrent(EGLDisplay dpy, EGLSurface draw, EGLSurface read, EGLContext ctx) {
    SOLVANE_FORWARD(kEgl, eglMakeCurrent, EGL_FALSE, dpy, draw, read, ctx);
}

const char* eglQueryString(EGLDisplay dpy, EGLint name) {
    SOLVANE_FORWARD(kEgl, eglQueryString, nullptr, dpy, name);
}

// ---- OpenGL ES 2.0 (reached only with a context, which EGL or SDL made through the same libraries) --------

void glAttachShader(GLuint program, GLuint shader) {
    SOLVANE_FORWARD_VOID(kGles, glAttachShader, program, shader);
}

void glBindAttribLocation(GLuint program, GLuint index, const GLchar* name) {
    SOLVANE_FORWARD_VOID(kGles, glBindAttribLocation, program, index, name);
}

void glBindBuffer(GLenum target, GLuint buffer) {
    SOLVANE_FORWARD_VOID(kGles, glBindBuffer, target, buffer);
}

void glBindFramebuffer(GLenum target, GLuint framebuffer) {
    SOLVANE_FORWARD_VOID(kGles, glBindFramebuffer, target, framebuffer);
}

void glBindTexture(GLenum target, GLuint texture) {
    SOLVANE_FORWARD_VOID(kGles, glBindTexture, target, texture);
}

void glBlendFuncSeparate(GLenum sfactorRGB, GLenum dfactorRGB, GLenum sfactorAlpha, GLenum dfactorAlpha) {
    SOLVANE_FORWARD_VOID(kGles, glBlendFuncSeparate, sfactorRGB, dfactorRGB, sfactorAlpha, dfactorAlpha);
}

// Zero differs from GL_FRAMEBUFFER_COMPLETE, so without the library a framebuffer reads as
// unusable and not as ready to be drawn into.
GLenum glCheckFramebufferStatus(GLenum target) {
    SOLVANE_FORWARD(kGles, glCheckFramebufferStatus, 0, target);
}

void glClear(GLbitfield mask) {
    SOLVANE_FORWARD_VOID(kGles, glClear, mask);
}

void glClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
    SOLVANE_FORWARD_VOID(kGles, glClearColor, red, green, blue, alpha);
}

void glCompileShader(GLuint shader) {
    SOLVANE_FORWARD_VOID(kGles, glCompileShader, shader);
}

// Zero is OpenGL's own failure value and no valid program name; glCreateShader below gives it for
// the same reason.
GLuint glCreateProgram(void) {
    SOLVANE_FORWARD(kGles, glCreateProgram, 0);
}

GLuint glCreateShader(GLenum type) {
    SOLVANE_FORWARD(kGles, glCreateShader, 0, type);
}

void glDeleteFramebuffers(GLsizei n, const GLuint* framebuffers) {
    SOLVANE_FORWARD_VOID(kGles, glDeleteFramebuffers, n, framebuffers);
}

void glDeleteProgram(GLuint program) {
    SOLVANE_FORWARD_VOID(kGles, glDeleteProgram, program);
}

void glDeleteShader(GLuint shader) {
    SOLVANE_FORWARD_VOID(kGles, glDeleteShader, shader);
}

void glDeleteTextures(GLsizei n, const GLuint* textures) {
    SOLVANE_FORWARD_VOID(kGles, glDeleteTextures, n, textures);
}

void glDisable(GLenum cap) {
    SOLVANE_FORWARD_VOID(kGles, glDisable, cap);
}

// With an element buffer bound, indices is a byte offset and not an address, so it must be handed
// on without being looked at.
void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    SOLVANE_FORWARD_VOID(kGles, glDrawElements, mode, count, type, indices);
}

void glEnable(GLenum cap) {
    SOLVANE_FORWARD_VOID(kGles, glEnable, cap);
}

void glEnableVertexAttribArray(GLuint index) {
    SOLVANE_FORWARD_VOID(kGles, glEnableVertexAttribArray, index);
}

void glFramebufferTexture2D(GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level) {
    SOLVANE_FORWARD_VOID(kGles, glFramebufferTexture2D, target, attachment, textarget, texture, level);
}

void glGenFramebuffers(GLsizei n, GLuint* framebuffers) {
    SOLVANE_FORWARD_VOID(kGles, glGenFramebuffers, n, framebuffers);
}

void glGenTextures(GLsizei n, GLuint* textures) {
    SOLVANE_FORWARD_VOID(kGles, glGenTextures, n, textures);
}

// Zero is GL_NO_ERROR. Code that calls this in a loop until no error is left therefore ends at
// once without the library, where any other value would keep it turning.
GLenum glGetError(void) {
    SOLVANE_FORWARD(kGles, glGetError, 0);
}

void glGetIntegerv(GLenum pname, GLint* data) {
    SOLVANE_FORWARD_VOID(kGles, glGetIntegerv, pname, data);
}

void glGetProgramInfoLog(GLuint program, GLsizei bufSize, GLsizei* length, GLchar* infoLog) {
    SOLVANE_FORWARD_VOID(kGles, glGetProgramInfoLog, program, bufSize, length, infoLog);
}

// Without the library params keeps its old value: a link status variable that started at 0 still
// reads as a failed link.
void glGetProgramiv(GLuint program, GLenum pname, GLint* params) {
    SOLVANE_FORWARD_VOID(kGles, glGetProgramiv, program, pname, params);
}

// Neither the text nor its length is written without the library, so the buffer needs a terminator
// of its own before it is printed.
void glGetShaderInfoLog(GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* infoLog) {
    SOLVANE_FORWARD_VOID(kGles, glGetShaderInfoLog, shader, bufSize, length, infoLog);
}

void glGetShaderiv(GLuint shader, GLenum pname, GLint* params) {
    SOLVANE_FORWARD_VOID(kGles, glGetShaderiv, shader, pname, params);
}

// Null without the library, which must be checked before the text is parsed or logged.
const GLubyte* glGetString(GLenum name) {
    SOLVANE_FORWARD(kGles, glGetString, nullptr, name);
}

// OpenGL gives -1 for a name that is no active uniform and ignores values set at -1, so the result
// can go to the glUniform functions below unchecked. Zero would not do, as it is a valid location.
GLint glGetUniformLocation(GLuint program, const GLchar* name) {
    SOLVANE_FORWARD(kGles, glGetUniformLocation, -1, program, name);
}

GLboolean glIsProgram(GLuint program) {
    SOLVANE_FORWARD(kGles, glIsProgram, GL_FALSE, program);
}

GLboolean glIsTexture(GLuint texture) {
    SOLVANE_FORWARD(kGles, glIsTexture, GL_FALSE, texture);
}

void glLinkProgram(GLuint program) {
    SOLVANE_FORWARD_VOID(kGles, glLinkProgram, program);
}

void glPixelStorei(GLenum pname, GLint param) {
    SOLVANE_FORWARD_VOID(kGles, glPixelStorei, pname, param);
}

// The pixels are left as the caller's buffer had them without the library, so a cleared buffer
// stays cleared.
void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels) {
    SOLVANE_FORWARD_VOID(kGles, glReadPixels, x, y, width, height, format, type, pixels);
}

void glShaderSource(GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length) {
    SOLVANE_FORWARD_VOID(kGles, glShaderSource, shader, count, string, length);
}

void glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                  GLint border, GLenum format, GLenum type, const void* pixels) {
    SOLVANE_FORWARD_VOID(kGles, glTexImage2D, target, level, internalformat, width, height, border, format,
                         type, pixels);
}

void glTexParameteri(GLenum target, GLenum pname, GLint param) {
    SOLVANE_FORWARD_VOID(kGles, glTexParameteri, target, pname, param);
}

void glUniform1i(GLint location, GLint v0) {
    SOLVANE_FORWARD_VOID(kGles, glUniform1i, location, v0);
}

void glUniform2f(GLint location, GLfloat v0, GLfloat v1) {
    SOLVANE_FORWARD_VOID(kGles, glUniform2f, location, v0, v1);
}

void glUniform4f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3) {
    SOLVANE_FORWARD_VOID(kGles, glUniform4f, location, v0, v1, v2, v3);
}

void glUseProgram(GLuint program) {
    SOLVANE_FORWARD_VOID(kGles, glUseProgram, program);
}

// As with glDrawElements, the pointer may be an offset into the bound buffer: an attribute 8 bytes
// into each vertex arrives as the value 8.
void glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                           const void* pointer) {
    SOLVANE_FORWARD_VOID(kGles, glVertexAttribPointer, index, size, type, normalized, stride, pointer);
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    SOLVANE_FORWARD_VOID(kGles, glViewport, x, y, width, height);
}
