// Result codes of the picture readers, and the message each one shows.
#pragma once

enum ReadResult {
    kReadOk = 0,
    kReadCompressed = 1,  // compressed or otherwise unsupported encoding
    kReadTooLarge = 2,    // width or height above 8192
    kReadUnreadable = 3,  // bad signature, unsupported mode, read error
    kReadNoHeader = 4,    // the target picture was never created
    kReadFewColours = 5,  // fewer than 8 bits a pixel
    kReadNoMemory = 6,    // Create failed
};

// Shows the message for a code that is not kReadOk (none for kReadOk); an unreadable file
// is named by `fileName` when one is given.
void ShowReadResultMessage(int code, const char* fileName = nullptr);
