#pragma once
// The linked file-system browsing controls: drive box, folder browser, file list and filter box.
//
// A folder is a full path without a trailing separator, except the root "/". A drive is a
// mount point of a file system that holds files. Moving the folder browser, by the user or by
// code, makes its folder the process's current folder, moves the drive box to the drive that
// holds it and re-reads the file list, which loses its selection.

#include "platform/rtl/FileExists.h"
#include "platform/vcl/DirectoryListBox.h"
#include "platform/vcl/DriveComboBox.h"
#include "platform/vcl/FileListBox.h"
#include "platform/vcl/FilterComboBox.h"
