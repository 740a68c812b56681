#pragma once

#include <sys/types.h>

// What a folder's file system is to a photo library's walk: a local one, which tells of its
// changes through inotify; a network share or a FUSE file system, where files may change without
// a word to inotify; or one of the kernel's own (proc, sysfs, devtmpfs, cgroup, debugfs, ...),
// which holds no photo, whose walk could cost without end, and which the walk stays out of.
enum class FileSystemKind { Local, Remote, Kernel };

// The kind of the file system that `path` lies on, `device` its stat's st_dev. Told by statfs's
// type; devtmpfs, a tmpfs to statfs, by its name in the process's mount table.
FileSystemKind fileSystemKind(const char* path, dev_t device);
