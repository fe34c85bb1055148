#!/usr/bin/python3
# Validates JSON files against a JSON Schema (draft 2020-12) with python3-jsonschema.
# Usage: validate-json.py SCHEMA FILE...   Prints "FILE: PATH: MESSAGE" for every problem
# (the deepest cause of each); exit 0 when every file validates, 1 otherwise, 2 on bad use.
import json
import sys

from jsonschema import Draft202012Validator
from jsonschema.exceptions import best_match


def main(argv):
    if len(argv) < 3:
        print("usage: validate-json.py SCHEMA FILE...", file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as handle:
        schema = json.load(handle)
    Draft202012Validator.check_schema(schema)
    validator = Draft202012Validator(schema)
    failed = False
    for name in argv[2:]:
        with open(name, encoding="utf-8") as handle:
            document = json.load(handle)
        for error in validator.iter_errors(document):
            failed = True
            cause = best_match([error])
            place = "/" + "/".join(str(part) for part in cause.absolute_path)
            print(f"{name}: {place}: {cause.message}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
