<?php
/*
 * Web control pages: writes one device parameter.
 * cgi/XDSPWrite.php?DEV=0x<12 hex digits>&NAME=&MT=&MOD=&CH=&AUX=&PARAM=&V=&TIME=
 * answers "Success", or an ERROR element.
 */
require_once __DIR__ . '/XLogin.php';

$binding = XrequestBinding();
$value = XrequestNumber('V', -2147483648, 2147483647);
XsessionStart(true);
if (!XparameterAllowed(XbindingKey($binding['DEV'], $binding['NAME'], $binding['MT'], $binding['MOD'], $binding['CH'],
                                   $binding['AUX'], $binding['PARAM'])))
    XanswerError('Parameter not available');

$lines = XrunProgram([__DIR__ . '/../../bin/tcpclient', $binding['DEV'], '0', $binding['NAME'], $binding['MT'], 'W', $binding['MOD'],
                      $binding['CH'], $binding['AUX'], $binding['PARAM'], $value]);
if ($lines === null)
    XanswerError('Write failed');
header('Content-Type: text/plain; charset=utf-8');
echo 'Success';
