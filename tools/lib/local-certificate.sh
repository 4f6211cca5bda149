#!/usr/bin/env bash
# local-certificate.sh DIR: makes (once) a certificate authority of this
# clone's own, and a server certificate it signs for this machine's names
# and addresses (localhost, the host name, every IPv4 address it has), made
# again when those change. DIR gets ca.crt (what a phone is given to trust),
# server.key and server.crt; the keys are readable by their owner only and
# never leave DIR (keep it out of the repository: .state/ is not committed).
set -euo pipefail
dir=$1
mkdir -p "$dir"
chmod 700 "$dir"
cd "$dir"

if [[ ! -s ca.key || ! -s ca.crt ]]; then
  (umask 077 && openssl genrsa -out ca.key 2048 2>/dev/null)
  openssl req -x509 -new -key ca.key -sha256 -days 825 -out ca.crt \
    -subj "/CN=Local development CA ($(hostname))" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
  rm -f server.crt
fi

names="DNS:localhost,DNS:$(hostname),DNS:$(hostname).local,IP:127.0.0.1"
for address in $(hostname -I 2>/dev/null); do
  [[ $address == *.*.*.* ]] && names+=",IP:$address"
done
if [[ ! -s server.crt || ! -s server.key || "$(cat names.txt 2>/dev/null)" != "$names" ]]; then
  (umask 077 && openssl genrsa -out server.key 2048 2>/dev/null)
  openssl req -new -key server.key -subj "/CN=$(hostname)" -out server.csr 2>/dev/null
  printf '%s\n' "subjectAltName=$names" "basicConstraints=CA:FALSE" "keyUsage=digitalSignature,keyEncipherment" \
    "extendedKeyUsage=serverAuth" > server.ext
  # 397 days at most: what phones' browsers accept of a server certificate.
  openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial -sha256 -days 397 \
    -extfile server.ext -out server.crt 2>/dev/null
  rm -f server.csr server.ext
  echo "$names" > names.txt
fi
