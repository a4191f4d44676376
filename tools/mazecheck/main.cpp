// mazecheck: reads every shipped maze and game the way a round does, prints
// each maze as text and lists what the checks find; exits 1 when they find
// anything. With --render, draws one maze into a PNG instead.
//
//   mazecheck [--content DIR] [--quiet] [GAME ...]
//   mazecheck [--content DIR] --render MAZE OUT.png [--blink] [--size W H]
//   mazecheck [--content DIR] [--quiet] --shipped SHIPPED_DIR
//       the shipped maze list and the packed game bundles (see CheckShippedMazes)
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "tools/mazecheck/maze_check.h"

int main(int argc, char** argv) {
    std::filesystem::path content = NOMZO_SOURCE_DIR "/content";
    std::vector<std::string> games;
    std::string render;
    std::string out;
    std::filesystem::path shipped;
    bool blink = false;
    bool quiet = false;
    int width = 600;
    int height = 800;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--content" && i + 1 < argc) {
            content = argv[++i];
        } else if (arg == "--render" && i + 2 < argc) {
            render = argv[++i];
            out = argv[++i];
        } else if (arg == "--shipped" && i + 1 < argc) {
            shipped = argv[++i];
        } else if (arg == "--blink") {
            blink = true;
        } else if (arg == "--quiet") {
            quiet = true;
        } else if (arg == "--size" && i + 2 < argc) {
            width = std::atoi(argv[++i]);
            height = std::atoi(argv[++i]);
        } else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "usage: mazecheck [--content DIR] [--quiet] [GAME ...]\n"
                         "       mazecheck [--content DIR] --render MAZE OUT.png [--blink] [--size "
                         "W H]\n"
                         "       mazecheck [--content DIR] [--quiet] --shipped SHIPPED_DIR\n";
            return 2;
        } else {
            games.push_back(arg);
        }
    }
    if (!render.empty()) {
        auto shot = nomzo::mazecheck::RenderMaze(content, render, blink, width, height);
        if (!shot) {
            std::cerr << shot.error().Describe() << "\n";
            return 1;
        }
        if (!(*shot)->SavePng(out).Ok()) {
            std::cerr << "cannot write " << out << "\n";
            return 1;
        }
        return 0;
    }
    const auto report = shipped.empty() ? nomzo::mazecheck::CheckContent(content, games)
                                        : nomzo::mazecheck::CheckShippedMazes(content, shipped);
    for (const auto& [name, text] : report.mazes) {
        if (!quiet) std::cout << name << "\n" << text << "\n";
    }
    for (const auto& finding : report.findings)
        std::cout << "FINDING " << finding.Describe() << "\n";
    std::cout << report.mazes.size() << " mazes, " << report.findings.size() << " findings\n";
    return report.findings.empty() && !report.mazes.empty() ? 0 : 1;
}
