/*
 * Defines the id and number pair's construction and copying, member by member.
 */
#include "qmxbridge/ID.h"

ID::ID() = default;

ID::ID(const ID& other) = default;

ID& ID::operator=(const ID& other) = default;
