/*
 * Turns an error code and its detail into the one text that the exception carries; the code itself
 * is not kept, so a catcher has only what().
 */
#include "platform/mci/MciError.h"

EMciOpenError::EMciOpenError(TMciError code, const std::string& detail)
    : std::runtime_error(mciGetErrorString(code, detail))
{
}

std::string mciGetErrorString(TMciError code, const std::string& detail)
{
    switch (code) {
    case TMciError::None: return "The command succeeded";
    case TMciError::FileNotFound: return "The file was not found";
    case TMciError::FileNotReadable: return "The file cannot be read: access is denied";
    // A detail of "a folder" gives "This is a folder, not a file".
    case TMciError::NotAFile: return "This is " + detail + ", not a file";
    case TMciError::NoDevice: return "No device plays this kind of file";
    case TMciError::FileNotUnderstood: return "The file is damaged or its format is not understood";
    case TMciError::DecoderMissing: return "A decoder is missing: " + detail;
    case TMciError::NoAudioOutput: return "No audio output can be opened";
    case TMciError::NoVideoOutput: return "No video output can be opened";
    case TMciError::NotReady: return "The device did not get ready in time";
    case TMciError::CannotPlay: return "The device cannot play";
    }
    // Only a value outside the enumerators gets here; TMediaPlayer::Open replaces the empty text.
    return "";
}
