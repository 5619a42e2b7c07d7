# Sourced by the engine-floor scripts: sets `key` to the sqlcipher statement that unlocks a
# catalogue, with the password from ZENTAVO_CATALOGUE_PASSWORD or else the build's default in
# the top-level CMakeLists.txt. The scripts pass it on standard input, never on a command line.
shell_key_password=${ZENTAVO_CATALOGUE_PASSWORD:-}
if [ -z "$shell_key_password" ]; then
    shell_key_password=$(sed -n 's/^set(ZENTAVO_CATALOGUE_PASSWORD "\([^"]*\)".*/\1/p' \
        "$(dirname "${BASH_SOURCE[0]}")/../../CMakeLists.txt")
fi
key="PRAGMA key='${shell_key_password//\'/\'\'}';"
unset shell_key_password
