// A QMX file read whole: the request of a run in file mode, as the load step
// reads it, and the study file the study link imports. Exported by the
// library for the link.
#pragma once

#include <string>

namespace qmxbridge {

struct FichierRequete {
  enum Etat {
    Absent,     // nothing at the path (a dangling link included)
    Lu,         // a regular file, read whole
    Illisible,  // something is there that cannot be read as a file: a folder,
                // a FIFO, a file the user may not read, a read error, a file
                // a colleague's write holds past the lock's guard, no
                // descriptor left, a relative path whose working folder is gone
  };
  Etat etat = Absent;
  std::string contenu;  // every byte read, NUL bytes included
  // The file holds nothing: no byte, or only a byte order mark (UTF-8 or
  // UTF-16) and white space in its encoding, as an editor leaves an empty
  // file. Such a file has nothing a response would write over.
  bool vide = true;
  // Why the file could not be read (Illisible): the system's reason, with the
  // file it names.
  std::string raison;
};

// Reads the file at `path` under its lock taken shared, as the file helper
// takes it (wyqfile/read_file.h): a colleague's write in place is waited
// for, up to the lock's guard, and never read half done; past the guard the
// file is not read (Illisible). On a file system that takes no lock it is
// read without. Otherwise without waiting: a FIFO or a device is not opened
// for what it may deliver some day, it is not a file. Throws nothing but
// std::bad_alloc.
FichierRequete LireFichierRequete(const std::string& path);

}  // namespace qmxbridge
