#pragma once

// Saving the picture on the screen as a file in the user's pictures folder.
// The core knows no image format: a program that saves pictures installs
// its writer in thePictureWriter (the viewer installs its PNG writer).

#include <cstdint>
#include <ctime>
#include <string>

class CBitmap;

// Writes nWidth x nHeight pixels 0x00RRGGBB (0xAARRGGBB with bAlpha),
// row-major, top row first, to pszPath; false with *pError saying why.
typedef bool (*PFN_WRITE_PICTURE)(const char* pszPath, const uint32_t* pPixels, int nWidth, int nHeight, bool bAlpha,
                                  std::string* pError);

// The writer screenshots go through; null where pictures cannot be saved.
extern PFN_WRITE_PICTURE thePictureWriter;

// Saves the picture on the screen (F12, Print) where the program keeps its
// pictures: true with *pWhere saying where, or false with *pError saying
// why. The viewer's window calls the one the program installs in
// theScreenshotSaver, and says "cannot save" while there is none; the
// window defines the variable, so that a program that installs no saver
// (the page, which saves through the browser) carries none of the saving.
typedef bool (*PFN_SAVE_SCREENSHOT)(const CBitmap& bitmap, std::string* pWhere, std::string* pError);
extern PFN_SAVE_SCREENSHOT theScreenshotSaver;

// The desktop's saver: a PNG file through thePictureWriter, named for the
// local time, in PicturesFolder of the process's environment.
bool SaveScreenshotInPictures(const CBitmap& bitmap, std::string* pPath, std::string* pError);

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
// name is taken, so that no file is ever written over. Returns true with
// *pPath the file's path, or false with *pError saying why.
bool WriteScreenshot(const CBitmap& bitmap, const std::string& strFolder, const std::tm& time,
                     PFN_WRITE_PICTURE pfnWrite, std::string* pPath, std::string* pError);
