// saveinspect: shows any save file of the game as JSON, and writes one from
// JSON, plain ("0") or enciphered ("1"), with the cipher sets of a settings
// file. It knows the nine kinds by file name (see `saveinspect kinds`); a
// ".bad" file set aside by a damaged load is named by the file it was.
//
//   saveinspect show  <file> [--kind NAME]
//   saveinspect write <file> --from <json file, or - for stdin> [--plain] [--kind NAME]
//   saveinspect codeversion show  <iv.gen>
//   saveinspect codeversion write <iv.gen> <version text>
//   saveinspect kinds
//
// Settings: --settings FILE, else $NOMZO_SETTINGS, else the development file
// in the content folder (--content-dir). A save reads back only with the
// settings that wrote it.
//
// Deciphering a save by hand, to check the format (here a PLAYER_PROGRESS_SAVE
// file: AES-256, a 32-byte key; DEFAULT files are AES-128 with 16 bytes):
//
//   S=content/settings/dev_settings.json T=PLAYER_PROGRESS_SAVE N=32
//   KEY=$(python3 -c 'import hashlib,json,sys;
//   c=json.load(open(sys.argv[1]))["cipherSettings"][sys.argv[2]];
//   print(hashlib.pbkdf2_hmac("sha1",c["password"].encode(),c["salt"].encode(),1000,int(sys.argv[3])).hex())'
//   $S $T $N) IV=$(python3 -c 'import json,sys;
//   print(json.load(open(sys.argv[1]))["cipherSettings"][sys.argv[2]]["vector"].encode().hex())' $S
//   $T) tail -c +2 playerProgress.qzh | base64 -d |
//     openssl enc -d -aes-256-cbc -K $KEY -iv $IV -nopad | tr -d '\0'
//
// (`openssl kdf -keylen 32 -kdfopt digest:SHA1 -kdfopt pass:<password>
// -kdfopt salt:<salt> -kdfopt iter:1000 PBKDF2` gives the same key, with colons.)
#include <cstdio>
#include <exception>
#include <iostream>
#include <iterator>
#include <string>

#include <CLI/CLI.hpp>

#include "game/core/settings/game_settings.h"
#include "kiln/services/files.h"
#include "kiln/services/log.h"
#include "tools/saveinspect/save_inspector.h"

namespace {

using nomzo::RMSFileInfo;
namespace inspect = nomzo::saveinspect;

std::string ReadInput(const std::string& from) {
    if (from == "-") {
        return {std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    }
    const auto text = kiln::Files::ReadText(from);
    if (!text) throw inspect::InspectError("cannot read " + from + ": " + text.error);
    return text.value;
}

void Store(const std::string& file, const std::string& content) {
    const auto written = kiln::Files::WriteText(file, content);
    if (!written) throw inspect::InspectError("cannot write " + file + ": " + written.error);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Shows and writes the game's save files."};
    cli.require_subcommand(1);
    std::string settingsFile;
    std::string contentDir = NOMZO_DEFAULT_CONTENT_DIR;
    cli.add_option("--settings", settingsFile, "Settings file with the cipher sets");
    cli.add_option("--content-dir", contentDir, "Content folder holding the development settings");

    std::string file;
    std::string kind;
    std::string from;
    bool plain = false;
    std::string version;

    CLI::App* show = cli.add_subcommand("show", "Print a save file as JSON");
    show->add_option("file", file, "Save file")->required();
    show->add_option("--kind", kind, "Kind of file (file name or file object), if renamed");

    CLI::App* write = cli.add_subcommand("write", "Write a save file from JSON");
    write->add_option("file", file, "Save file to write")->required();
    write->add_option("--from", from, "JSON file, or - for stdin")->required();
    write->add_flag("--plain", plain, "Write the plain form (\"0\") instead of enciphering");
    write->add_option("--kind", kind, "Kind of file (file name or file object), if renamed");

    CLI::App* code = cli.add_subcommand("codeversion", "Read or write the code-version file");
    code->require_subcommand(1);
    CLI::App* codeShow = code->add_subcommand("show", "Print the code version");
    codeShow->add_option("file", file, "The iv.gen file")->required();
    CLI::App* codeWrite = code->add_subcommand("write", "Write the code version");
    codeWrite->add_option("file", file, "The iv.gen file")->required();
    codeWrite->add_option("version", version, "Version text")->required();

    CLI::App* kinds = cli.add_subcommand("kinds", "List the save files of the game");

    CLI11_PARSE(cli, argc, argv);

    try {
        kiln::Files files(kiln::Files::DefaultDataFolder(), contentDir);
        kiln::Files::ScopedCurrent scope(files);
        if (*kinds) {
            for (const RMSFileInfo* info : nomzo::kRMSFiles) {
                std::cout << info->fileName << '\t' << info->objectName << '\t'
                          << kiln::EnumName(info->securityType) << "\tversion " << info->version
                          << '\n';
            }
            return 0;
        }
        auto settings = nomzo::GameSettings::LoadFile(settingsFile.empty()
                                                          ? nomzo::GameSettings::DefaultFile()
                                                          : std::filesystem::path(settingsFile));
        if (!settings) {
            std::cerr << "saveinspect: " << settings.error().Describe() << '\n';
            return 1;
        }
        nomzo::GameSettings::Install(std::move(*settings));

        if (*show) {
            const RMSFileInfo& info = inspect::KindOf(file, kind);
            const auto content = kiln::Files::ReadText(file, nomzo::RMSEnvelope::kMaxFileBytes);
            if (!content) throw inspect::InspectError("cannot read " + file + ": " + content.error);
            const inspect::Decoded decoded = inspect::DecodeSave(content.value, info);
            std::cerr << info.objectName << ", "
                      << (decoded.enciphered ? "enciphered with " : "plain; its cipher set is ")
                      << kiln::EnumName(info.securityType) << '\n';
            std::cout << decoded.json << '\n';
        } else if (*write) {
            const RMSFileInfo& info = inspect::KindOf(file, kind);
            const std::string json = ReadInput(from);
            if (const std::string warning = inspect::CheckRecord(json, info); !warning.empty()) {
                std::cerr << "warning: " << warning << '\n';
            }
            Store(file, inspect::EncodeSave(json, info, !plain));
        } else if (*codeShow) {
            const auto content = kiln::Files::ReadText(file);
            if (!content) throw inspect::InspectError("cannot read " + file + ": " + content.error);
            std::cout << inspect::DecodeCodeVersion(content.value) << '\n';
        } else if (*codeWrite) {
            Store(file, inspect::EncodeCodeVersion(version));
        }
    } catch (const std::exception& error) {
        std::cerr << "saveinspect: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
