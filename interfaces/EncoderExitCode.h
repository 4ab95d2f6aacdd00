#pragma once
// The exit statuses of our encoder, one per reason a run left no output. The encoder ends with
// them and the main program turns them back into words, so a status once given never changes
// its number.

enum class EncoderExitCode {
    Done = 0,
    Cancelled = 1,
    Usage = 2,
    InputMissing = 3,
    InputUnreadable = 4,
    NotSound = 5,
    TooManyChannels = 6,
    SettingsRefused = 7,
    OutputUnwritable = 8,
    NoSpace = 9,
    EncoderFailed = 10,
    OutputNotRegular = 11,
    OutputIsInput = 12,
    InputNotRegular = 13,
    // A fault of the encoder's own (a broken assumption), caught rather than left to abort.
    InternalFault = 14,
    // A flag after OUTPUT that the encoder does not know, refused rather than encoded without.
    UnknownFlag = 15,
    // A file libsndfile reads, of a kind whose reading was not checked for the chunks' seeks.
    OtherKind = 16,
};
