/*
 * Hands callers one shared table, built on first use.
 */
#include "dmqparams/param_ir.h"

ParamIRSingleton* ParamIRSingleton::GetInstance() {
  // All values read 0 until Set; access takes no lock.
  static ParamIRSingleton instance;
  return &instance;
}
