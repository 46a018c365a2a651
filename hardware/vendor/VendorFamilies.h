#pragma once
// The table of the vendor-library families: which interface classes need which maker's
// library files beside a compiled program, and the unloaders the program runs at its end.
// A new family adds its rows in VendorFamilies.cpp (its binding: VendorBinding.h).
#include <string>
#include <vector>

// The vendor-folder files a compiled program needs for an interface of these classes (its
// class first, then its bases: a derived class counts as its base): the makers' libraries, each
// once, where they have to be in the vendor folder whether they are there or not (a bare file
// name when no vendor folder is set); never a kernel driver or a program.
std::vector<std::string> VendorCompileFiles(const std::vector<std::string>& interfaceClasses);

// The vendor folder of this machine ([Vendor] Folder of Devices.ini, with a trailing "/"; empty
// when none is set): the compiler tells what it copies from there.
std::string VendorFolderPath();

// The Windows names of the libraries the program-end unloaders free, in their order.
const std::vector<std::string>& ProgramEndUnloadOrder();
// Runs them, in that order (the main window's destruction); each frees its library only when
// it is loaded and reports nothing.
void UnloadVendorLibrariesAtProgramEnd();
