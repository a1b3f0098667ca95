#pragma once
// Start-up decisions that need no window: the command line, the screen depth the program
// accepts, the print orientation and the main window's title.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro {

struct CommandLine {
    std::string path;        // the document to open; empty for a new document
    bool smokeTest = false;  // --smoke-test: show the main window, then close it
};

// The arguments after the program name. The first argument that is not an option is the
// document; later ones are ignored. "--" ends the options, so a file whose name begins with
// "-" can still be named. Unknown options are ignored.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The program draws with 16, 24 or 32 bits per pixel only.
constexpr bool IsSupportedScreenDepth(int bitsPerPixel) {
    return bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32;
}

// The line shown before message 30149: "現在のモニタ色深度は、8ビットです\n".
std::string ScreenDepthPrefix(int bitsPerPixel);

// Print orientation from the profile: 1 portrait, 2 landscape; anything else is portrait.
constexpr int NormaliseOrientation(int orientation) {
    return orientation == 1 || orientation == 2 ? orientation : 1;
}

// The default printer named in the text of a CUPS lpoptions file ("Default name" or
// "Default name/instance"); nullopt when it names none.
std::optional<std::string> DefaultPrinterFromLpoptions(std::string_view text);

// Title of the main window: the document's file name (without folder) and the program name;
// "無題" for a document that has no file yet.
std::string FrameTitle(std::string_view documentPath);

}  // namespace tessaro
