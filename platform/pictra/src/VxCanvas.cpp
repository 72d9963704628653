/*
 * Keeps a current matrix with a depth-limited stack of saved copies, and calls a hook after each
 * change. Overflow and underflow are reported and leave state untouched.
 */
#include "pictra/VxCanvas.h"

namespace pictra {

void VxCanvas::save() {
    if (stack_.size() >= saveDepth_) {
        vx_abort_handler("save stack exhausted");
        return;
    }
    stack_.push_back(matrix_);
    onSave();
}

void VxCanvas::restore() {
    if (stack_.empty()) {
        vx_abort_handler("save stack empty");
        return;
    }
    matrix_ = stack_.back();
    stack_.pop_back();
    onRestore();
}

void VxCanvas::concat(const VxMatrix& m) {
    matrix_.setConcat(matrix_, m);
    onConcat(m);
}

}  // namespace pictra
