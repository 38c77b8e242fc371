// DOS services: file stamps, file attributes, wildcard search and path splitting, in the
// style of the DOS compilers' C library (_dos_getftime, _dos_findfirst, _splitpath), on
// the host's file system: no drive letters, '/' separates, names and paths have the
// host's limits (NAME_MAX, PATH_MAX) and keep their case; matching ignores case.
#pragma once

#include <cerrno>
#include <climits>
#include <cstdint>

#include "win/types.h"

// --- Attributes -------------------------------------------------------------------------

#define _A_NORMAL 0x00
#define _A_RDONLY 0x01
#define _A_HIDDEN 0x02
#define _A_SYSTEM 0x04
#define _A_VOLID 0x08
#define _A_SUBDIR 0x10
#define _A_ARCH 0x20

// The same bits as the Borland library spelled them.
#define FA_RDONLY _A_RDONLY
#define FA_HIDDEN _A_HIDDEN
#define FA_SYSTEM _A_SYSTEM
#define FA_LABEL _A_VOLID
#define FA_DIREC _A_SUBDIR
#define FA_ARCH _A_ARCH

// --- DOS error codes (the results of the calls below; 0 is success) ---------------------

#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_NO_MORE_FILES 18

// --- Buffer sizes (the terminating zero included) ---------------------------------------

#define _MAX_PATH PATH_MAX
#define _MAX_DIR PATH_MAX
#define _MAX_FNAME (NAME_MAX + 1)
#define _MAX_EXT (NAME_MAX + 1)

// --- File stamp -------------------------------------------------------------------------

// The last-write time of a file to the nanosecond. It takes the place of the DOS time and
// date words: an opaque value, compared for equality only (byte by byte, as the record has
// no padding). All zero means "no stamp".
typedef struct tagFILESTAMP {
    int64_t seconds;
    int64_t nanoseconds;
} FILESTAMP;

// The stamp of an open file handle (_lopen). 0, or ERROR_INVALID_HANDLE (stamp all zero).
unsigned _dos_getfstamp(HFILE handle, FILESTAMP* stamp);

// The attributes of a file or directory; attributes may be NULL, which makes it a bare
// existence test. 0, or ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED.
unsigned _dos_getfileattr(const char* path, unsigned* attributes);

// --- File status ------------------------------------------------------------------------

// The kinds of st_mode and its permission bits, with the values of the DOS compilers'
// C library.
#define _S_IFMT 0xF000
#define _S_IFDIR 0x4000
#define _S_IFCHR 0x2000
#define _S_IFIFO 0x1000
#define _S_IFREG 0x8000
#define _S_IREAD 0x0100
#define _S_IWRITE 0x0080

// What _fstat tells of an open handle. On DOS st_dev was the drive and st_ino always 0;
// here they are the host's device and inode numbers, so that together they name one file
// for as long as it exists. The last-write time is _dos_getfstamp's.
struct _stat {
    uint64_t st_dev;
    uint64_t st_ino;
    unsigned short st_mode;
    int64_t st_size;
};

// The status of an open handle (_lopen), as the C library's _fstat gives it from IOCTL
// Get Device Information (interrupt 21h, 4400h): _S_IFREG for a disk file, _S_IFCHR for
// a character or block device, _S_IFIFO for a FIFO or a socket (a pipe, as the later
// libraries called it); _S_IREAD always, _S_IWRITE when the file may be written. 0, or -1
// with errno EBADF (status all zero).
int _fstat(HFILE handle, struct _stat* status);

// --- Directory search -------------------------------------------------------------------

// One entry found by _dos_findfirst/_dos_findnext. The search's place is kept by the layer
// under the number in `search` (DOS kept it in the record's reserved bytes); a search that
// reaches its end releases it, and of searches left unfinished the 16 most recent are kept.
struct find_t {
    uint32_t search;
    BYTE attrib;
    FILESTAMP wr_stamp;
    int64_t size;
    char name[NAME_MAX + 1];
};

// Starts a search: the pattern is a path whose last part may hold '?' and '*'. Names are
// matched ignoring case, name and extension (after the last dot) separately as on DOS:
// '?' matches one character, or nothing at the end of a part; '*' matches the rest of its
// part. Normal and read-only files are always found; hidden files (names beginning with a
// dot, except "." and ".."), system entries (anything neither a file nor a directory) and
// directories only when their bits are in attributes. 0 with the first entry, or
// ERROR_PATH_NOT_FOUND (no such directory) or ERROR_NO_MORE_FILES (nothing matched).
unsigned _dos_findfirst(const char* pattern, unsigned attributes, struct find_t* entry);
// The next entry of the record's search: 0, or ERROR_NO_MORE_FILES at its end.
unsigned _dos_findnext(struct find_t* entry);

// --- Path splitting ---------------------------------------------------------------------

// Splits a path into its directory (up to and with the last '/'), name and extension (the
// last dot of the final part and what follows it). A final part "." or ".." belongs to the
// directory. Any part may be NULL. Buffers are _MAX_DIR, _MAX_FNAME and _MAX_EXT bytes.
// Returns 0, or ERANGE for a path of _MAX_PATH or more characters or a final part longer
// than NAME_MAX; every part is then empty, nothing is ever cut.
int _splitpath(const char* path, char* dir, char* fname, char* ext);

// Joins directory, name and extension into path (_MAX_PATH bytes): a '/' is put after a
// directory that does not end with one, a '.' before an extension that does not begin
// with one. NULL parts are empty. Returns 0, or ERANGE when the result would not fit
// (path is then empty).
int _makepath(char* path, const char* dir, const char* fname, const char* ext);
