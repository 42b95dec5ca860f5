// The C++ side's calls into the page (declared in Browser.h). Each one hands over to the page's own front end,
// `TapWeb` in game.js, so that this file stays a thin table.
mergeInto(LibraryManager.library, {
  tg_render: function (data, floats) { TapWeb.render(HEAPF32, data >> 2, floats); },
  tg_string: function (id, text, bytes) { TapWeb.setString(id, UTF8ToString(text, bytes)); },
  tg_strings_reset: function () { TapWeb.resetStrings(); },
  tg_pixels: function (name, rgba, width, height) { TapWeb.setPixels(UTF8ToString(name), HEAPU8, rgba, width, height); },
  tg_pixels_drop: function (name) { TapWeb.dropPixels(UTF8ToString(name)); },
  tg_audio_play: function (source, path, volume, loop) { TapWeb.audio.play(source, UTF8ToString(path), volume, loop !== 0); },
  tg_audio_stop: function (source) { TapWeb.audio.stop(source); },
  tg_audio_one_shot: function (source, path, volume) { TapWeb.audio.oneShot(source, UTF8ToString(path), volume); },
  tg_audio_volume: function (source, volume) { TapWeb.audio.setVolume(source, volume); },
  tg_audio_loop: function (source, loop) { TapWeb.audio.setLoop(source, loop !== 0); },
  tg_storage_available: function () { return TapWeb.storage.available() ? 1 : 0; },
  tg_storage_get: function (key, bytesOut, lengthOut) {
    var r = TapWeb.storage.get(UTF8ToString(key));
    if (r.status !== 0) return r.status;
    var n = r.bytes.length;
    var p = _malloc(n > 0 ? n : 1);
    HEAPU8.set(r.bytes, p);
    HEAP32[bytesOut >> 2] = p;
    HEAP32[lengthOut >> 2] = n;
    return 0;
  },
  tg_storage_set: function (key, bytes, length) {
    return TapWeb.storage.set(UTF8ToString(key), HEAPU8.subarray(bytes, bytes + length));
  },
  tg_storage_remove: function (key) { return TapWeb.storage.remove(UTF8ToString(key)); },
  tg_storage_has: function (key) { return TapWeb.storage.has(UTF8ToString(key)) ? 1 : 0; },
  tg_log: function (level, text) { TapWeb.log(level, UTF8ToString(text)); },
  tg_notice: function (text) { TapWeb.notice(UTF8ToString(text)); },
});
