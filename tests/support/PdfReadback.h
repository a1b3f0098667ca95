#pragma once
// Printed PDF files read back in the tests through poppler's command-line tools (pdfinfo,
// pdftoppm, pdftotext): what a command prints, and the colour of one pixel of a page.
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace tessaro::test {

// What `command` writes to its standard output.
inline std::string CommandOutput(const std::string& command) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
    return out;
}

// The red, green and blue of pixel (x, y) of the PDF's first page drawn at `dpi` (at 72 the
// pixels are points); -1 each when the page cannot be drawn.
inline std::array<int, 3> PdfPixel(const std::filesystem::path& pdf, int x, int y, int dpi = 72) {
    const std::string ppm = CommandOutput("pdftoppm -r " + std::to_string(dpi) + " -f 1 -l 1 -x " + std::to_string(x) +
                                          " -y " + std::to_string(y) + " -W 1 -H 1 '" + pdf.string() +
                                          "' 2>/dev/null");
    if (ppm.size() < 3) return {-1, -1, -1};
    const std::size_t n = ppm.size();
    return {static_cast<unsigned char>(ppm[n - 3]), static_cast<unsigned char>(ppm[n - 2]),
            static_cast<unsigned char>(ppm[n - 1])};
}

}  // namespace tessaro::test
