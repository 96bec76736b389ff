#pragma once

// Included by exactly one source file of each test program that makes a QMediaPlayer.
//
// Qt Multimedia asks PulseAudio for the audio devices; where no sound server runs, libpulse keeps
// the context of the failed connection for good. GStreamer's HTTP source keeps a GLib buffer of its
// own the same way. Neither is the program's leak (the program calls neither library), so the leak
// checker is told to pass over them.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libpulse.so\nleak:libglib-2.0.so\nleak:libgstreamer-1.0.so\n";
}
