/*
 * Sorts the file system under a path into local, remote or kernel by looking up the type that
 * statfs gives in a fixed table. A tmpfs needs a second step, since devtmpfs reports the same
 * type: the process's mount table is then searched for the device number. Whatever neither step
 * recognises counts as local, and so does a path that statfs fails on. No state is kept between
 * calls, so each call asks the system again.
 */
#include "library/file_system_kind.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

namespace {

struct KnownFileSystem {
    unsigned long type; // statfs's f_type
    FileSystemKind kind;
};

// Those of the kernel that a link may reach, and the shares whose changes may come from another
// machine. (The few whose types the kernel's headers do not give are written out.)
constexpr KnownFileSystem knownFileSystems[] = {
    {PROC_SUPER_MAGIC, FileSystemKind::Kernel},
    {SYSFS_MAGIC, FileSystemKind::Kernel},
    {CGROUP_SUPER_MAGIC, FileSystemKind::Kernel},
    {CGROUP2_SUPER_MAGIC, FileSystemKind::Kernel},
    {DEBUGFS_MAGIC, FileSystemKind::Kernel},
    {TRACEFS_MAGIC, FileSystemKind::Kernel},
    {SECURITYFS_MAGIC, FileSystemKind::Kernel},
    {SELINUX_MAGIC, FileSystemKind::Kernel},
    {SMACK_MAGIC, FileSystemKind::Kernel},
    {PSTOREFS_MAGIC, FileSystemKind::Kernel},
    {BPF_FS_MAGIC, FileSystemKind::Kernel},
    {0x62656570, FileSystemKind::Kernel}, // configfs
    {0x65735543, FileSystemKind::Kernel}, // fusectl
    {0x19800202, FileSystemKind::Kernel}, // mqueue
    {HUGETLBFS_MAGIC, FileSystemKind::Kernel},
    {BINFMTFS_MAGIC, FileSystemKind::Kernel},
    {AUTOFS_SUPER_MAGIC, FileSystemKind::Kernel},
    {DEVPTS_SUPER_MAGIC, FileSystemKind::Kernel},
    {EFIVARFS_MAGIC, FileSystemKind::Kernel},
    {RDTGROUP_SUPER_MAGIC, FileSystemKind::Kernel},
    {NSFS_MAGIC, FileSystemKind::Kernel},
    {BINDERFS_SUPER_MAGIC, FileSystemKind::Kernel},
    {XENFS_SUPER_MAGIC, FileSystemKind::Kernel},
    {OPENPROM_SUPER_MAGIC, FileSystemKind::Kernel},
    {USBDEVICE_SUPER_MAGIC, FileSystemKind::Kernel},
    {NFS_SUPER_MAGIC, FileSystemKind::Remote},
    {SMB_SUPER_MAGIC, FileSystemKind::Remote},
    {SMB2_SUPER_MAGIC, FileSystemKind::Remote},
    {CIFS_SUPER_MAGIC, FileSystemKind::Remote},
    {FUSE_SUPER_MAGIC, FileSystemKind::Remote},
    {V9FS_MAGIC, FileSystemKind::Remote},
    {CEPH_SUPER_MAGIC, FileSystemKind::Remote},
    {AFS_SUPER_MAGIC, FileSystemKind::Remote},
    {AFS_FS_MAGIC, FileSystemKind::Remote},
    {CODA_SUPER_MAGIC, FileSystemKind::Remote},
    {NCP_SUPER_MAGIC, FileSystemKind::Remote},
    {OCFS2_SUPER_MAGIC, FileSystemKind::Remote},
    {0x01161970, FileSystemKind::Remote}, // gfs2
    {0x0bd00bd0, FileSystemKind::Remote}, // lustre
};

// Whether the mount table names the file system on `device` devtmpfs.
bool isDevtmpfs(dev_t device) {
    // The "e" closes the file on exec, so that a child process does not inherit it.
    FILE* table = std::fopen("/proc/self/mountinfo", "re");
    if (table == nullptr)
        return false;
    bool found = false;
    char line[4096];
    // "ID PARENT MAJOR:MINOR ROOT POINT OPTIONS [TAGS...] - TYPE SOURCE OPTIONS"
    while (!found && std::fgets(line, sizeof line, table)) {
        // Set anew for each line, so that a line that does not parse cannot match by the numbers
        // of the one before.
        unsigned major = 0, minor = 0;
        // The tags before the separator vary in number, so the type is found from the " - " rather
        // than by counting fields. Spaces within paths are escaped in this table, so a folder's
        // name cannot pass for the separator.
        const char* type = std::strstr(line, " - ");
        // The two skipped fields do not count towards sscanf's result, hence 2. In "25 1 0:6 /
        // /dev rw - devtmpfs udev rw" the device is 0:6, and three characters past the separator's
        // start the type begins; the space in the compared text makes sure that the whole type
        // matches.
        if (type != nullptr && std::sscanf(line, "%*u %*u %u:%u", &major, &minor) == 2 &&
            makedev(major, minor) == device)
            found = std::strncmp(type + 3, "devtmpfs ", 9) == 0;
    }
    std::fclose(table);
    return found;
}

} // namespace

FileSystemKind fileSystemKind(const char* path, dev_t device) {
    struct statfs status;
    if (statfs(path, &status) != 0)
        return FileSystemKind::Local;
    // f_type is a signed type on some platforms; the cast lets it compare with the table's
    // unsigned values.
    const unsigned long type = (unsigned long)status.f_type;
    for (const KnownFileSystem& known : knownFileSystems) {
        if (known.type == type)
            return known.kind;
    }
    // The type is tested first, so the mount table is read only for a tmpfs. An ordinary one goes
    // on to Local.
    if (type == TMPFS_MAGIC && isDevtmpfs(device))
        return FileSystemKind::Kernel;
    return FileSystemKind::Local;
}
