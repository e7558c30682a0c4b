// The host's release labels and yes/no settings.
#pragma once

#include <cstdint>
#include <string>

// The release label of a release code ("L2012" gives "2012.2"); an empty
// text for an unknown code.
std::string getNumeroVersion(const std::string& code);

// A numbered yes/no setting of the host; no when the host has not set it.
bool LectureItemOuiNonDefautNon(int32_t item);
// Set by the host (or a test).
void EcritureItemOuiNon(int32_t item, bool oui);
void EffaceItemsOuiNon();
