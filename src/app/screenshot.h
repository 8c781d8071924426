#pragma once

// Saving the picture on the screen as a file in the user's pictures folder.
// The core knows no image format: a program that saves pictures installs
// its writer in thePictureWriter (the viewer installs its PNG writer).

#include <cstdint>
#include <ctime>
#include <string>

class CBitmap;

// Writes nWidth x nHeight pixels 0x00RRGGBB (0xAARRGGBB with bAlpha),
// row-major, top row first, to pszPath, with the view string pszView in it
// when that is not null; false with *pError saying why.
typedef bool (*PFN_WRITE_PICTURE)(const char* pszPath, const uint32_t* pPixels, int nWidth, int nHeight, bool bAlpha,
                                  std::string* pError, const char* pszView);

// The writer screenshots go through; null where pictures cannot be saved.
extern PFN_WRITE_PICTURE thePictureWriter;

// Reads an environment variable: null when it is not set.
typedef const char* (*PFN_GET_ENV)(const char* pszName);

// The folder for pictures, the first of these that is a directory:
// XDG_PICTURES_DIR from the environment, XDG_PICTURES_DIR from the user's
// user-dirs.dirs (in $XDG_CONFIG_HOME, else ~/.config), ~/Pictures, and the
// current directory, ".".
std::string PicturesFolder(PFN_GET_ENV pfnGetEnv);

// The value user-dirs.dirs gives XDG_PICTURES_DIR: "$HOME/..." with $HOME
// put in, or an absolute path; "" when it names none or names it otherwise.
std::string PicturesDirFromUserDirs(const std::string& strUserDirs, const std::string& strHome);

// "vexlor-2024-05-01-13-45-07", the time of the picture, without the
// extension.
std::string ScreenshotBaseName(const std::tm& time);

// Writes the bitmap's pixels through pfnWrite as a new file in strFolder
// named for the time: "<base>.png", or "<base>-2.png" and so on when that
// name is taken, so that no file is ever written over. The picture carries
// the view pszView when it is not null. Returns true with *pPath the file's
// path, or false with *pError saying why.
bool WriteScreenshot(const CBitmap& bitmap, const std::string& strFolder, const std::tm& time,
                     PFN_WRITE_PICTURE pfnWrite, std::string* pPath, std::string* pError,
                     const char* pszView = nullptr);
