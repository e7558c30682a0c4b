// What an archive holds, read back with libzip, for the tests of the
// programs that write archives (the program links libzip).
#pragma once

#include <zip.h>

#include <map>
#include <string>

namespace suite::test {

// Entry name -> content; empty when the archive cannot be opened.
inline std::map<std::string, std::string> ZipEntries(const std::string& archive) {
  std::map<std::string, std::string> found;
  int error = 0;
  zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error);
  if (zip == nullptr) return found;
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st);
    std::string content(st.size, '\0');
    zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
    zip_fread(file, content.data(), st.size);
    zip_fclose(file);
    found[st.name] = content;
  }
  zip_close(zip);
  return found;
}

}  // namespace suite::test
