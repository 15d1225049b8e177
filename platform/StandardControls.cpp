/*
 * Defines the single class records whose addresses IsDerivedFrom compares; their null base ends
 * its walk.
 */
#include "platform/StandardControls.h"

const CRuntimeClass CStatic::classCStatic = {"CStatic", NULL};
const CRuntimeClass CButton::classCButton = {"CButton", NULL};
const CRuntimeClass CEdit::classCEdit = {"CEdit", NULL};
