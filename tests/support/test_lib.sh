# What every shell test shares, sourced at its start: failures counted by
# fail, so that a script goes on and reports them all; die for a failure
# after which nothing more can be checked.

failures=0

# fail WHAT: one failure, said, counted; the script goes on.
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# die WHAT: a failure that ends the script at once.
die() { echo "FAIL: $*"; exit 1; }
