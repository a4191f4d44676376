#pragma once
// The enumerations of the content-bundle lists. Their numbers are what the
// lists store, and the names of the group and platform values are folder
// names on disk and on the download server.
#include "kiln/services/enum.h"

namespace nomzo {

// A bundle group. Values from 512 up are groups that are built but never
// updated at run time.
KILN_ENUM(AssetBundlesGroupsTypes, int, UNASSIGNED = -1, MANDATORY = 1, GAME = 2, COFFEEBREAKS = 3,
          FRUITS = 4, GHOSTS = 8, PELLETS = 16, NOMZO = 32, UI_LISTS = 33, IGNORED_GENERIC = 512,
          IGNORED_MANDATORY = 513, IGNORED_GAME = 514, IGNORED_COFFEEBREAKS = 515,
          IGNORED_FRUITS = 516, IGNORED_GHOSTS = 520, IGNORED_PELLETS = 528, IGNORED_NOMZO = 544,
          IGNORED_UI_LISTS = 545, IGNORED_GAME_TOURNAMENTS = 767, IGNORED_GAME_VOLTRIK = 768,
          IGNORED_GAME_QUILLO = 769, MAX = 1025);

// Where the device has a bundle.
KILN_ENUM(AssetBundleLocation, int,
          NONE = 0,             // not available
          EMBEDDED = 1,         // shipped with the app
          TO_DOWNLOAD = 2,      // listed, not downloaded yet
          DOWNLOADED = 3,       // in the persistent data
          DOWNLOADED_OLD = 4);  // downloaded, no longer listed, still usable

// The platform whose bundles are used; the value name is its folder. The game
// always runs with Android bundles, whatever the desktop it runs on.
KILN_ENUM(AssetBundlesTarget, int, StandaloneOSX = 2, iOS = 9, Android = 13,
          StandaloneWindows64 = 19, AssetBundlesTargets_COUNT = 4);

KILN_ENUM(AssetBundlesBuildOptions, int, None = 0, UncompressedAssetBundle = 1,
          ChunkBasedCompression = 256);

KILN_ENUM(EmbeddedListTypes, int, CUSTOM = 0, EMBEDDED_ALL = 1, EMBEDDED_NONE = 2);

// Commands of the bundle data asset, run by the build tools.
KILN_ENUM(AssetBundlesCommands, int, NONE = 0, COPY_ALL_FROM_SOURCE_TO_DESTINATION_GROUP = 1,
          REMOVE_UNUSED_ASSET_BUNDLE_NAMES = 2, FORCE_REMOVE_SELECTED_ASSET_BUNDLE_NAME = 3,
          CHECK_AND_UPDATE_SETTINGS = 4, CLEAR_ASSET_BUNDLES_LOCAL_RMS = 5);

}  // namespace nomzo
