#pragma once
// Where the program keeps its settings, and the texts that each mode installs.

inline constexpr const char* SettingsKey = "SOFTWARE\\Olven\\sonvale";

// The filter box's filters and the list-file dialogs' filters of the three modes.
inline constexpr const char* Mp3FileFilter = "MP3 files (*.mp3)|*.mp3|MMP files (*.mmp)|*.mmp|All files (*.*)|*.*";
inline constexpr const char* MultiMediaFileFilter =
    "MIDI files (*.mid)|*.mid|WAVE files (*.wav)|*.wav|AVI files (*.avi)|*.avi|All files (*.*)|*.*";
inline constexpr const char* EncodeFileFilter =
    "WAVE Files (*.wav)|*.wav|AIFF files (*.aif;*.aiff)|*.aif;*.aiff|FLAC files (*.flac)|*.flac|"
    "Ogg Vorbis files (*.ogg)|*.ogg|Opus files (*.opus)|*.opus|"
    "All sound files (*.wav;*.aif;*.aiff;*.flac;*.ogg;*.opus)|*.wav;*.aif;*.aiff;*.flac;*.ogg;*.opus|All files (*.*)|*.*";

inline constexpr const char* Mp3ListFilter = "MP3 Playlists (*.m3u)|*.m3u|All files (*.*)|*.*";
inline constexpr const char* MultiMediaListFilter = "MultiMedia Playlists (*.m3m)|*.m3m|All files (*.*)|*.*";
inline constexpr const char* EncodeListFilter = "MP3 Encode Lists (*.m3e)|*.m3e|All files (*.*)|*.*";
