/*
 * Ties a malloc block to its owner's lifetime; a failed allocation leaves Get null.
 */
#include "platform/Handles.h"

#include <stdlib.h>

CHeapBuffer::CHeapBuffer(size_t nBytes) : m_p(static_cast<char*>(malloc(nBytes))) {}

CHeapBuffer::~CHeapBuffer() { free(m_p); }
