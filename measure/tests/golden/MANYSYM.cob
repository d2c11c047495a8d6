00001  IDENTIFICATION DIVISION.                                                       
00002  PROGRAM-ID.     MANYSYM.                                                       
00003                                                                                 
00004 *+ + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + +        
00005 *+ Source translated from Natural to Cobol by Veltrane v2.2.2.10       +        
00006 *+ + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + +        
00007                                                                                 
00008 * >Natural Source Header 000000                                                 
00009 * :Mode S                                                                       
00010 * :CP                                                                           
00011 * :LineIncrement 10                                                             
00012 * <Natural Source Header                                                        
00013  ENVIRONMENT DIVISION.                                                          
00014  DATA DIVISION.                                                                 
00015  WORKING-STORAGE SECTION.                                                       
00016                                                                                 
00017                                                                                 
00018     01 #FIRST PIC 9(1).                                                         
00019     01 #SECOND PIC 9(1).                                                        
00020     01 #THIRD PIC 9(1).                                                         
00021     01 #FOURTH PIC 9(1).                                                        
00022     01 #FIFTH PIC 9(1).                                                         
00023     01 #SIXTH PIC 9(1).                                                         
00024     01 #SEVENTH PIC 9(1).                                                       
00025                                                                                 
00026  LINKAGE SECTION.                                                               
00027  PROCEDURE DIVISION.                                                            
00028     EXIT.                                                                       
00029                                                                                 
00030  FIRST-SUB SECTION.                                                             
00031  FIRST-SUB-END.                                                                 
00032     EXIT.                                                                       
00033                                                                                 
00034  SECOND-SUB SECTION.                                                            
00035  SECOND-SUB-END.                                                                
00036     EXIT.                                                                       
