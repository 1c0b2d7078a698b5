#pragma once

#include <functional>
#include <string>

class CArchive;

// Writes a file so that the one already at the path survives any failure: the
// bytes go to a temporary file in the same folder, which is flushed to disk and
// renamed over the target only when everything was written, and the folder is
// then flushed too. The temporary (".NAME.XXXXXX") is locked while it is
// written; a save removes the unlocked ones a killed save left beside its
// target. A file with other hard links is written in place instead, once a
// copy of its old bytes ("NAME.old-XXXXXX") is on the disk beside it, so that
// all its names see the new drawing. The new file takes the permissions of the one it replaces;
// a file without write permission (for root, without any write bit) is refused
// with EACCES. A symbolic link stays and the file it names is replaced. A
// character device or a FIFO is written directly (a FIFO without a reader is
// refused); a block device, a socket or a folder is refused. On failure the
// temporary file is removed and the exception (CFileException for the disk, or
// whatever write raised) goes to the caller.
void WriteFileSafely(const std::string& path, const std::function<void(CArchive&)>& write);
