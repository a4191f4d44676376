// bundlepack: packs content bundles and the shipped bundle list from a
// description (the format is in tools/bundlepack/bundle_packer.h).
//
//   bundlepack DESCRIPTION --out FOLDER [--content FOLDER] [--bare-list]
//              [--depfile FILE --stamp FILE] [--quiet]
//
// --depfile and --stamp are for the build (cmake/Bundles.cmake): the stamp is
// written after a successful run, and the dependency file tells the build
// which files of content the stamp depends on.
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "kiln/services/files.h"
#include "tools/bundlepack/bundle_packer.h"

int main(int argc, char** argv) {
    kiln::bundlepack::PackOptions options;
    std::string description;
    std::string output;
    std::string content;
    std::string depfile;
    std::string stamp;
    bool bareList = false;
    bool quiet = false;

    CLI::App app{"Packs content bundles and the shipped bundle list"};
    app.add_option("description", description, "The bundle description (JSON)")->required();
    app.add_option("--out", output, "The folder the bundles are laid out in")->required();
    app.add_option("--content", content, "The content folder, instead of the description's");
    app.add_flag("--bare-list", bareList, "Write the list as bare JSON, without its '0' marker");
    app.add_option("--depfile", depfile, "Write the files read as a make-style dependency file");
    app.add_option("--stamp", stamp, "A file to write after a successful run");
    app.add_flag("--quiet", quiet, "Print nothing on success");
    CLI11_PARSE(app, argc, argv);
    if (!depfile.empty() && stamp.empty()) {
        std::fprintf(stderr, "bundlepack: --depfile needs --stamp, the target it describes\n");
        return 2;
    }

    options.description = description;
    options.outputFolder = output;
    options.contentFolder = content;
    options.listMarker = !bareList;
    const auto result = kiln::bundlepack::PackBundles(options);
    if (!result) {
        std::fprintf(stderr, "bundlepack: %s\n", result.error().Describe().c_str());
        return 1;
    }
    if (!depfile.empty()) {
        const auto r =
            kiln::Files::WriteText(depfile, kiln::bundlepack::DepfileText(stamp, result->inputs));
        if (!r.Ok()) {
            std::fprintf(stderr, "bundlepack: %s\n", r.error.c_str());
            return 1;
        }
    }
    if (!stamp.empty()) {
        const auto r = kiln::Files::WriteText(stamp, result->listText);
        if (!r.Ok()) {
            std::fprintf(stderr, "bundlepack: %s\n", r.error.c_str());
            return 1;
        }
    }
    if (!quiet) {
        for (const auto& b : result->bundles) {
            std::printf("bundlepack: %s/%s  %llu bytes  %s\n", b.group.c_str(), b.name.c_str(),
                        static_cast<unsigned long long>(b.size), b.hash.c_str());
        }
        std::printf("bundlepack: %zu bundles, list %s\n", result->bundles.size(),
                    result->listFile.c_str());
    }
    return 0;
}
