#pragma once
// The browser calls the C++ side makes: the page's JavaScript (site/game.js) answers them. Declared here once,
// defined by the library file web_library.js that the link step takes in.
#include <cstdint>

extern "C" {
// Drawing: the packed draw list of a frame unlike the last one sent (see DrawPacker.h), and the strings it names
// by number.
void tg_render(const float* data, int floats);
void tg_string(int id, const char* text, int bytes);
void tg_strings_reset();
// An in-memory picture's RGBA pixels under its sprite name ("mem:<id>"), and the end of one.
void tg_pixels(const char* name, const unsigned char* rgba, int width, int height);
void tg_pixels_drop(const char* name);
// Sound, per engine source id; `path` is the clip's asset path ("sounds/sfx_tap.wav").
void tg_audio_play(double source, const char* path, float volume, int loop);
void tg_audio_stop(double source);
void tg_audio_one_shot(double source, const char* path, float volume);
void tg_audio_volume(double source, float volume);
void tg_audio_loop(double source, int loop);
// Local storage. Results: 0 done, 1 no such entry, 2 full, 3 refused. Get hands over a malloc'd copy of the
// bytes (the caller frees it).
int tg_storage_available();
int tg_storage_get(const char* key, char** bytes, int* length);
int tg_storage_set(const char* key, const char* bytes, int length);
int tg_storage_remove(const char* key);
int tg_storage_has(const char* key);
// A line of the game's log to the console (0 info, 1 warning, 2 error), and the one notice of the page.
void tg_log(int level, const char* text);
void tg_notice(const char* text);
}
