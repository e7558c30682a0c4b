// The catalogue of the migration stylesheets of a folder: for each direction,
// the (source version, target version) pairs named by the files
// "upgrade_<source>_to_<target>.xsl" and "downgrade_<source>_to_<target>.xsl".
#pragma once

#include <map>
#include <memory>
#include <string>

// Source version -> target versions, in the order the folder's entries were
// read (entries are read sorted by name).
typedef std::multimap<int, int> mmapConversion;

// The pairs of one direction for the folder (relative folders are taken from
// the working directory seen at the first scan that could tell it). A folder
// is scanned again only while its downgrade list, or the upgrade list when
// that is asked for, is empty; a pair is held once. A folder that cannot be
// found or read (a relative one while the working folder is gone, a missing
// one, one that no descriptor is left to open) is logged and gives the pairs
// known before, none at first; a later call scans it again. Safe from any
// number of threads: a folder is scanned under a lock, and the pairs handed
// out never change (a rescan replaces them for later calls only). Throws
// nothing but std::bad_alloc and std::system_error (the lock).
std::shared_ptr<const mmapConversion> GetMapConversion(bool upgrade, const std::string& folder);

// The folder with '/' between its parts, whether it was written with
// backslashes ("QMX\xslt", the Windows way) or slashes: the catalogue and the
// stylesheet paths of the chain both read a folder through it.
std::string DossierFeuilles(const std::string& folder);
